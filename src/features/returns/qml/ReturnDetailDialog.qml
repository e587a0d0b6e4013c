pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// "Detalle de Devolución": the return's fields; the delete only for admins and managers.
DialogFrame {
    id: root

    property var detail: ({})
    property bool canDelete: false
    signal deleteRequested(string id)
    signal transactionRequested(string saleId)

    function showDetail(values, mayDelete) {
        detail = values
        canDelete = mayDelete
        open()
    }

    objectName: "returnDetail"
    parent: Overlay.overlay
    title: L10n.t.sDetalleDeDevolucion
    subtitle: L10n.t.sInformacionDeLaDevolucionRegistrada

    component Field: RowLayout {
        id: field
        property string label
        property string value
        Layout.fillWidth: true
        spacing: 8
        Text { Layout.preferredWidth: 100; text: field.label; font: BrixoTheme.bodyMedium; color: BrixoTheme.onSurfaceVariant }
        Text { Layout.fillWidth: true; Layout.preferredWidth: 0; text: field.value; wrapMode: Text.Wrap
               font: BrixoTheme.bodyMedium; color: BrixoTheme.onSurface }
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text { Layout.preferredWidth: 100; text: "ID"; font: BrixoTheme.bodyMedium; color: BrixoTheme.onSurfaceVariant }
            CopyableId { Layout.fillWidth: true; Layout.preferredWidth: 0; identifier: root.detail.id ?? "" }
        }
        Field { label: "Fecha"; value: root.detail.createdAt ?? "" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text { Layout.preferredWidth: 100; text: "Venta"; font: BrixoTheme.bodyMedium; color: BrixoTheme.onSurfaceVariant }
            CopyableId { Layout.fillWidth: true; Layout.preferredWidth: 0; identifier: root.detail.saleId ?? "" }
            ToolButton {
                objectName: "returnDetailTransaction"
                implicitWidth: 28
                implicitHeight: 28
                ToolTip.visible: hovered
                ToolTip.text: L10n.t.sVerTransaccion
                Accessible.name: ToolTip.text
                contentItem: NamedIcon { name: "open_in_new"; size: 16; horizontalAlignment: Text.AlignHCenter
                                         verticalAlignment: Text.AlignVCenter }
                onClicked: {
                    const saleId = root.detail.saleId ?? ""
                    root.close()
                    root.transactionRequested(saleId)
                }
            }
        }
        Field { label: "Motivo"; value: root.detail.reason ?? "" }
        Field { objectName: "returnDetailNotes"; visible: root.detail.notes !== undefined; label: "Notas"
                value: root.detail.notes ?? "" }
        Field { objectName: "returnDetailTotal"; label: "Total"; value: root.detail.total ?? "" }
    }

    actions: [
        BrixoDeleteButton {
            objectName: "returnDetailDelete"
            visible: root.canDelete
            text: Window.width >= 600 ? L10n.t.commonDelete : ""
            iconName: "delete"
            onActivated: {
                const id = root.detail.id ?? ""
                root.close()
                root.deleteRequested(id)
            }
        },
        Item { Layout.fillWidth: true; implicitWidth: 1 },
        BrixoButton {
            objectName: "returnDetailClose"
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.close()
        }
    ]
}
