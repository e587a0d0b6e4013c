import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One category of the list: its icon on its colour, the name, and the edit and delete buttons.
ItemDelegate {
    id: root
    Accessible.name: name

    required property int index
    required property string categoryId
    required property string name
    required property double iconCode
    required property color categoryColor

    signal editRequested()
    signal deleteRequested()

    padding: 8
    background: Rectangle {
        color: root.hovered ? Qt.alpha(BrixoTheme.onSurface, 0.04) : "transparent"
        Rectangle {
            visible: root.index > 0
            width: parent.width
            height: 1
            color: BrixoTheme.outlineVariant
        }
    }
    contentItem: RowLayout {
        spacing: 16
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: Qt.alpha(root.categoryColor, 0.15)
            BrixoIcon { anchors.centerIn: parent; code: root.iconCode; size: 20; color: root.categoryColor }
        }
        Label {
            Layout.fillWidth: true
            text: root.name
            elide: Text.ElideRight
            color: BrixoTheme.onSurface
        }
        ToolButton {
            objectName: "editCategory"
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.commonEdit
            Accessible.name: ToolTip.text
            onClicked: root.editRequested()
            contentItem: NamedIcon { name: "edit"; size: 20; color: BrixoTheme.primary }
        }
        ToolButton {
            objectName: "deleteCategory"
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.commonDelete
            Accessible.name: ToolTip.text
            onClicked: root.deleteRequested()
            contentItem: NamedIcon { name: "delete_outline"; size: 20; color: BrixoTheme.error }
        }
    }
}
