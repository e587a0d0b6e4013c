pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// "Detalle de Merma": the record's fields; edit and delete only for admins and managers.
DialogFrame {
    id: root

    property var detail: ({})
    property bool canManage: false
    signal editRequested()
    signal deleteRequested()

    function showDetail(values, manage) {
        detail = values
        canManage = manage
        open()
    }

    objectName: "mermaDetail"
    parent: Overlay.overlay
    title: L10n.t.sDetalleDeMerma
    subtitle: L10n.t.sInformacionDeLaMermaRegistrada

    component Field: RowLayout {
        id: field
        property string label
        property string value
        Layout.fillWidth: true
        spacing: 8
        Text { Layout.preferredWidth: 100; text: field.label; font: BrixoTheme.bodyMedium; color: BrixoTheme.onSurfaceVariant }
        Text { Layout.fillWidth: true; text: field.value; wrapMode: Text.Wrap; font: BrixoTheme.bodyMedium; color: BrixoTheme.onSurface }
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text { Layout.preferredWidth: 100; text: "ID"; font: BrixoTheme.bodyMedium; color: BrixoTheme.onSurfaceVariant }
            CopyableId { Layout.fillWidth: true; identifier: root.detail.id || "" }
        }
        Field { label: "Fecha"; value: root.detail.createdAt || "" }
        Field { label: L10n.t.sRazon; value: root.detail.reason || "" }
        Field { label: "Tipo"; value: root.detail.type || "" }
        Field { label: "Cantidad"; value: root.detail.quantity || "" }
        Field {
            visible: root.detail.description !== undefined
            label: L10n.t.productDescriptionLabel
            value: root.detail.description || ""
        }
    }

    actions: [
        BrixoDeleteButton {
            objectName: "mermaDetailDelete"
            visible: root.canManage
            text: Window.width >= 600 ? L10n.t.commonDelete : ""
            iconName: "delete"
            onActivated: {
                root.close()
                root.deleteRequested()
            }
        },
        Item { Layout.fillWidth: true; implicitWidth: 1 },
        BrixoButton {
            objectName: "mermaDetailClose"
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.close()
        },
        BrixoPrimaryButton {
            objectName: "mermaDetailEdit"
            visible: root.canManage
            text: L10n.t.commonEdit
            iconName: "edit"
            onActivated: {
                root.close()
                root.editRequested()
            }
        }
    ]
}
