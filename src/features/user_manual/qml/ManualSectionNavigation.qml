import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// The wide layout's list of the manual's sections; the selected one is highlighted.
Rectangle {
    id: navigation

    // id, title and icon per section.
    required property var sections
    required property string selectedId

    signal selected(string id)

    objectName: "manualSectionNavigation"
    radius: 12
    color: BrixoTheme.surfaceContainerLow
    border.color: BrixoTheme.outlineVariant

    ListView {
        anchors.fill: parent
        anchors.margins: 8
        clip: true
        spacing: 2
        model: navigation.sections
        boundsBehavior: Flickable.StopAtBounds
        delegate: ItemDelegate {
            id: tile
            required property var modelData
            readonly property bool current: modelData.id === navigation.selectedId
            objectName: "manualNavigationTile_" + modelData.id
            Accessible.name: modelData.title
            width: ListView.view.width
            background: Rectangle {
                radius: 8
                color: tile.current ? Qt.rgba(BrixoTheme.primaryContainer.r, BrixoTheme.primaryContainer.g,
                                              BrixoTheme.primaryContainer.b, 0.3)
                                    : (tile.hovered ? BrixoTheme.surfaceContainerHigh : "transparent")
            }
            contentItem: RowLayout {
                spacing: 12
                NamedIcon {
                    name: tile.modelData.icon
                    size: 20
                    color: tile.current ? BrixoTheme.primary : BrixoTheme.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: tile.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: BrixoTheme.bodyLarge.pixelSize
                    font.weight: tile.current ? Font.DemiBold : Font.Medium
                    color: tile.current ? BrixoTheme.primary : BrixoTheme.onSurface
                }
            }
            onClicked: navigation.selected(modelData.id)
        }
    }
}
