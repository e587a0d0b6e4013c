pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Purchases
import Brixo.Theme

// "Detalle de Compra": the purchase and its lines as read when it opened; edit and delete only for admins
// and managers, and only once it is loaded.
DialogFrame {
    id: root

    required property PurchaseServices services
    readonly property alias detail: detail
    signal editRequested()
    signal deleteRequested(string id)

    function showPurchase(id) {
        detail.load(id)
        open()
    }

    objectName: "purchaseDetail"
    parent: Overlay.overlay
    sizeClass: Geometry.Large
    title: L10n.t.sDetalleDeCompra
    subtitle: L10n.t.sInformacionDeLaCompraYSusArticulos

    PurchaseDetailModel {
        id: detail
        services: root.services
    }

    component Field: RowLayout {
        id: field
        property string label
        property string value
        Layout.fillWidth: true
        spacing: 8
        Text { Layout.preferredWidth: 80; text: field.label; font: BrixoTheme.bodyMedium; color: BrixoTheme.onSurfaceVariant }
        Text { Layout.fillWidth: true; Layout.preferredWidth: 0; text: field.value; wrapMode: Text.Wrap
               font: BrixoTheme.bodyMedium; color: BrixoTheme.onSurface }
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 8

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            width: 64
            height: 64
            visible: detail.loading
            running: visible
        }
        Text {
            objectName: "purchaseDetailError"
            Layout.fillWidth: true
            visible: !detail.loading && detail.errorText !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: detail.errorText
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurface
        }
        ColumnLayout {
            objectName: "purchaseDetailBody"
            Layout.fillWidth: true
            visible: !detail.loading && detail.errorText === ""
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text { Layout.preferredWidth: 80; text: "ID"; font: BrixoTheme.bodyMedium; color: BrixoTheme.onSurfaceVariant }
                CopyableId { Layout.fillWidth: true; Layout.preferredWidth: 0; identifier: detail.purchaseId }
            }
            Field { label: "Fecha"; value: detail.createdAtText }
            Field { objectName: "purchaseDetailNotes"; visible: detail.notes !== ""; label: "Notas"; value: detail.notes }
            Text {
                objectName: "purchaseDetailItemsTitle"
                Layout.topMargin: 8
                text: detail.itemsTitle
                font.family: BrixoTheme.titleMedium.family
                font.pixelSize: BrixoTheme.titleMedium.pixelSize
                font.bold: true
                color: BrixoTheme.onSurface
            }
            Repeater {
                model: detail.lines
                delegate: PurchaseLineTile {
                    Layout.fillWidth: true
                    required property var modelData
                    line: modelData
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: BrixoTheme.outlineVariant }
            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                Text { text: L10n.t.sTotal2; font.family: BrixoTheme.bodyLarge.family; font.pixelSize: BrixoTheme.bodyLarge.pixelSize
                       font.bold: true; color: BrixoTheme.onSurface }
                CurrencyText {
                    objectName: "purchaseDetailTotal"
                    amount: detail.total
                    prefix: "$"
                    font.family: BrixoTheme.bodyLarge.family
                    font.pixelSize: BrixoTheme.bodyLarge.pixelSize
                    font.bold: true
                }
            }
        }
    }

    actions: [
        BrixoDeleteButton {
            objectName: "purchaseDetailDelete"
            visible: detail.canChange
            text: Window.width >= 600 ? L10n.t.commonDelete : ""
            iconName: "delete"
            onActivated: root.deleteRequested(detail.purchaseId)
        },
        Item { Layout.fillWidth: true; implicitWidth: 1 },
        BrixoButton {
            objectName: "purchaseDetailClose"
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.close()
        },
        BrixoPrimaryButton {
            objectName: "purchaseDetailEdit"
            visible: detail.canChange
            text: L10n.t.commonEdit
            iconName: "edit"
            onActivated: {
                root.close()
                root.editRequested()
            }
        }
    ]
}
