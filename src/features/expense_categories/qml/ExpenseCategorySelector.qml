import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.ExpenseCategories
import Brixo.L10n
import Brixo.Theme

// A form field over a text control holding a category name: a tap picks one in the search dialog, the add
// button creates one and takes its name. The control's message shows once it has been touched.
RowLayout {
    id: root

    property var control: null
    property string label: L10n.t.sCategoria
    property string placeholder: L10n.t.sSeleccionarCategoria2
    property var state: null
    property var commands: null
    readonly property string value: control && control.value ? String(control.value) : ""
    readonly property bool showsError: control !== null && control.touched && !control.valid

    signal failed(string message)

    function take(name) {
        if (!control || name === value)
            return
        control.value = name
        control.touched = true
    }

    spacing: 8

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        Rectangle {
            objectName: "expenseCategorySelectorField"
            Layout.fillWidth: true
            implicitHeight: 52
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: root.showsError ? BrixoTheme.error : BrixoTheme.outlineVariant
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.top: parent.top
                anchors.topMargin: 4
                text: root.label
                font: BrixoTheme.labelSmall
                color: root.showsError ? BrixoTheme.error : BrixoTheme.onSurfaceVariant
            }
            Text {
                objectName: "expenseCategorySelectorText"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: searchIcon.left
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                text: root.value !== "" ? root.value : root.placeholder
                elide: Text.ElideRight
                font: BrixoTheme.bodyLarge
                color: root.value !== "" ? BrixoTheme.onSurface : BrixoTheme.onSurfaceVariant
            }
            NamedIcon {
                id: searchIcon
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: BrixoTheme.onSurfaceVariant
            }
            TapHandler { onTapped: searchDialog.open() }
            Accessible.role: Accessible.Button
            Accessible.name: root.label
            Accessible.description: root.value !== "" ? root.value : root.placeholder
            Accessible.onPressAction: searchDialog.open()
        }
        Text {
            objectName: "expenseCategorySelectorError"
            Layout.leftMargin: 12
            visible: root.showsError
            text: L10n.t.sLaCategoriaEsObligatoria
            font: BrixoTheme.labelSmall
            color: BrixoTheme.error
        }
    }
    ToolButton {
        objectName: "expenseCategorySelectorAdd"
        Layout.alignment: Qt.AlignTop
        ToolTip.visible: hovered
        ToolTip.text: L10n.t.sNuevaCategoria
        Accessible.name: ToolTip.text
        onClicked: creator.showNew()
        contentItem: NamedIcon { name: "add_circle_outline"; size: 24; color: BrixoTheme.primary }
    }

    ExpenseCategorySearchDialog {
        id: searchDialog
        state: root.state
        onChosen: category => root.take(category.name)
    }
    ExpenseCategoryDialog {
        id: creator
        commands: root.commands
        onCreated: name => root.take(name)
        onFailed: message => root.failed(message)
    }
}
