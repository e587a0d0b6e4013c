pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// "Detalle de Gasto": the expense's fields; edit and delete only for admins and managers.
DialogFrame {
    id: root

    property var detail: ({})
    property bool canChange: false
    signal editRequested()
    signal deleteRequested()

    function showDetail(values, change) {
        detail = values
        canChange = change
        open()
    }

    objectName: "expenseDetail"
    parent: Overlay.overlay
    title: L10n.t.sDetalleDeGasto
    subtitle: L10n.t.sInformacionDelGastoRegistrado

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
        Field { label: "Fecha"; value: root.detail.createdAtText || "" }
        Field { label: L10n.t.sCategoria; value: root.detail.category || "" }
        Field { label: L10n.t.productDescriptionLabel; value: root.detail.description || "" }
        Field { objectName: "expenseDetailAmount"; label: "Monto"; value: root.detail.amountText || "" }
    }

    actions: [
        BrixoDeleteButton {
            objectName: "expenseDetailDelete"
            visible: root.canChange
            text: Window.width >= 600 ? L10n.t.commonDelete : ""
            iconName: "delete"
            onActivated: {
                root.close()
                root.deleteRequested()
            }
        },
        Item { Layout.fillWidth: true; implicitWidth: 1 },
        BrixoButton {
            objectName: "expenseDetailClose"
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.close()
        },
        BrixoPrimaryButton {
            objectName: "expenseDetailEdit"
            visible: root.canChange
            text: L10n.t.commonEdit
            iconName: "edit"
            onActivated: {
                root.close()
                root.editRequested()
            }
        }
    ]
}
