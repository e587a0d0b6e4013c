import QtQuick
import Brixo.Components
import Brixo.L10n

// "Eliminar merma": the question, and the delete that the caller runs; it stays open on a failure.
BinaryDialog {
    id: root

    property bool busy: false
    signal confirmed()

    objectName: "mermaDeleteConfirmation"
    title: L10n.t.sEliminarMerma
    message: L10n.t.sEliminarEstaMermaElStockSeraRestaurado
    destructive: true
    negativeButton: L10n.t.commonCancel
    positiveButton: L10n.t.commonDelete
    onNegative: close()
    onPositive: if (!busy) confirmed()
}
