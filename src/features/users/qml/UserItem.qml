import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One user of the list: name, "Modules with access: n", the edit and delete buttons.
ItemDelegate {
    id: root
    Accessible.name: name

    required property int index
    required property string name
    required property string modulesSubtitle

    signal tapped()
    signal editRequested()
    signal deleteRequested()

    onClicked: tapped()

    contentItem: RowLayout {
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.name
                elide: Text.ElideRight
                font: BrixoTheme.bodyLarge
                color: BrixoTheme.onSurface
            }
            Label {
                Layout.fillWidth: true
                text: root.modulesSubtitle
                elide: Text.ElideRight
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
        }
        ToolButton {
            objectName: "editUser"
            Accessible.name: L10n.t.commonEdit
            onClicked: root.editRequested()
            contentItem: NamedIcon { name: "edit"; size: 20; color: BrixoTheme.primary }
        }
        ToolButton {
            objectName: "deleteUser"
            Accessible.name: L10n.t.commonDelete
            onClicked: root.deleteRequested()
            contentItem: NamedIcon { name: "delete"; size: 20; color: BrixoTheme.error }
        }
    }
    background: Rectangle {
        color: root.hovered ? BrixoTheme.surfaceContainerLow : "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: BrixoTheme.outlineVariant
        }
    }
}
