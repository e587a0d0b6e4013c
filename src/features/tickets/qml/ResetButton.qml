import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n

// Back to the default layout, after a confirmation.
BrixoButton {
    id: root

    signal confirmed()

    objectName: "resetTicketButton"
    variant: BrixoButton.Ghost
    size: BrixoButton.Medium
    text: L10n.t.sRestablecerPorDefecto
    onClicked: confirmation.open()

    BinaryDialog {
        id: confirmation
        objectName: "resetTicketDialog"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sRestablecerConfiguracion
        message: L10n.t.sVolverALaConfiguracionPorDefectoDelTicket
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.sRestablecer
        onNegative: close()
        onPositive: {
            root.confirmed()
            close()
        }
    }
}
