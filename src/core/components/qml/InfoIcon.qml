import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// An information icon whose card opens beside it, on the side where it fits, over everything.
Item {
    id: root

    property string title: ""
    // The title in the user's language, where the shown title is the same word in every language.
    property string spokenTitle: title
    property string message: ""

    implicitWidth: 26
    implicitHeight: 26
    Accessible.role: Accessible.Button
    Accessible.name: root.spokenTitle !== "" ? root.spokenTitle : root.message
    Accessible.onPressAction: if (!popup.opened) popup.open()

    NamedIcon {
        anchors.centerIn: parent
        name: "info"
        size: 18
        color: BrixoTheme.onSurfaceVariant
    }

    TapHandler {
        onTapped: if (!popup.opened) popup.open()
    }

    Popup {
        id: popup

        readonly property rect box: root.mapToItem(null, 0, 0, root.width, root.height)
        readonly property var placement: Geometry.infoPopup(box, root.Window.width)

        parent: Overlay.overlay
        modal: true
        width: placement.width
        x: placement.toRight ? box.x + box.width + 2 : box.x - width - 2
        y: box.y + box.height / 2 - height / 2
        padding: 16
        Overlay.modal: Rectangle { color: "#44000000" }
        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.InQuad }
            NumberAnimation { property: "scale"; from: 0; to: 1; duration: 180; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 120 }
        }

        background: Rectangle { radius: 12; color: BrixoTheme.surface }

        contentItem: ColumnLayout {
            spacing: 8
            RowLayout {
                spacing: 8
                NamedIcon { name: "info"; size: 18; color: BrixoTheme.primary }
                Text {
                    Layout.fillWidth: true
                    text: root.title
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: BrixoTheme.onSurface
                    wrapMode: Text.Wrap
                }
            }
            Text {
                Layout.fillWidth: true
                text: root.message
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 12
                color: BrixoTheme.onSurface
                wrapMode: Text.Wrap
            }
        }
    }
}
