import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The narrow layout's cart: a modal sheet from the bottom edge over the whole window, with a grab handle,
// the title and a close button above the cart it is given.
Drawer {
    id: root

    default property alias content: body.data

    objectName: "posCartSheet"
    edge: Qt.BottomEdge
    modal: true
    // Opened by the cart button only, never by a swipe from the window's edge.
    dragMargin: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: BrixoTheme.surface
        }
        // Only the top corners are rounded.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 20
            color: BrixoTheme.surface
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            Layout.preferredWidth: 40
            Layout.preferredHeight: 4
            radius: 2
            color: BrixoTheme.outlineVariant
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            Layout.topMargin: 4
            Label {
                Layout.fillWidth: true
                text: L10n.t.sCarrito
                font: BrixoTheme.titleLarge
                color: BrixoTheme.onSurface
            }
            ToolButton {
                objectName: "posSheetClose"
                ToolTip.visible: hovered
                ToolTip.text: L10n.t.commonClose
                Accessible.name: ToolTip.text
                contentItem: NamedIcon { name: "close"; size: 22; color: BrixoTheme.onSurfaceVariant }
                onClicked: root.close()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: BrixoTheme.outlineVariant
        }
        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
