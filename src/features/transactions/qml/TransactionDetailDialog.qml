pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Transactions

// "Detalle de Transacción": one sale as it was when the dialog opened; its ticket and the start of a
// return. show(item) opens it with a sale of TransactionsModel.itemAt.
DialogFrame {
    id: root

    property var paymentMethods: null
    readonly property alias detail: detail
    signal printRequested(var item)
    signal returnRequested(var item)

    function show(item) {
        detail.item = item
        open()
    }

    objectName: "transactionDetail"
    parent: Overlay.overlay
    sizeClass: Geometry.Large
    title: L10n.t.sDetalleDeTransaccion
    subtitle: detail.subtitle

    TransactionDetail {
        id: detail
        paymentMethods: root.paymentMethods
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 8
        Repeater {
            model: detail.rows
            delegate: RowLayout {
                id: field
                required property var modelData
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.preferredWidth: 120
                    text: field.modelData.label
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.onSurfaceVariant
                }
                CopyableId {
                    visible: field.modelData.copyable
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    identifier: field.modelData.copyable ? field.modelData.value : ""
                }
                Text {
                    visible: !field.modelData.copyable
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    text: field.modelData.value
                    wrapMode: Text.Wrap
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.onSurface
                }
            }
        }
    }

    actions: [
        BrixoButton {
            objectName: "transactionDetailReturn"
            variant: BrixoButton.Ghost
            text: Window.width >= 600 ? L10n.t.sDevolucion : ""
            iconName: "undo"
            onActivated: {
                root.close()
                root.returnRequested(detail.item)
            }
        },
        BrixoButton {
            objectName: "transactionDetailTicket"
            variant: BrixoButton.Ghost
            text: Window.width >= 600 ? L10n.t.sTicket : ""
            iconName: "print"
            onActivated: root.printRequested(detail.item)
        },
        Item { Layout.fillWidth: true; implicitWidth: 1 },
        BrixoButton {
            objectName: "transactionDetailClose"
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.close()
        }
    ]
}
