import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.CatalogueSearch
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

pragma ComponentBehavior: Bound

// The categories as a collapsible side panel: 220 pixels wide, 72 collapsed.
Rectangle {
    id: root

    property CategoryNavigatorModel navigator: null
    property ProductSearchModel search: null
    readonly property bool collapsed: search ? search.panelCollapsed : false

    objectName: "categorySidePanel"
    implicitWidth: navigator && navigator.failed ? 0 : CatalogueSearchLayout.panelWidth(collapsed)
    visible: navigator ? !navigator.failed : false
    radius: 12
    color: BrixoTheme.surface
    border.color: BrixoTheme.outlineVariant
    clip: true
    Behavior on implicitWidth { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            NamedIcon {
                visible: !root.collapsed
                name: "category"
                size: 32
                color: BrixoTheme.primary
            }
            Label {
                visible: !root.collapsed
                Layout.fillWidth: true
                text: L10n.t.sCategorias
                color: BrixoTheme.primary
                font.pointSize: 20
                font.weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: 8
                elide: Text.ElideNone
            }
            ToolButton {
                objectName: "categoryPanelToggle"
                Layout.alignment: root.collapsed ? Qt.AlignHCenter : Qt.AlignRight
                Layout.fillWidth: root.collapsed
                ToolTip.visible: hovered
                ToolTip.text: root.collapsed ? L10n.t.sExpandirCategorias : L10n.t.sContraerCategorias
                Accessible.name: ToolTip.text
                contentItem: NamedIcon {
                    name: "chevron_left"
                    size: 24
                    rotation: root.collapsed ? 180 : 0
                    Behavior on rotation { NumberAnimation { duration: 250 } }
                }
                onClicked: root.search.togglePanel()
            }
        }

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: root.navigator ? root.navigator.loading : false
            running: visible
            implicitWidth: 24
            implicitHeight: 24
        }

        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 2
            clip: true
            model: root.navigator

            delegate: Rectangle {
                id: tile

                required property int index
                required property string label
                required property string iconName
                required property var iconCode
                required property color entryColor
                required property bool selected

                width: ListView.view.width
                height: 40
                radius: 8
                color: selected ? BrixoTheme.primaryContainer : "transparent"
                Behavior on color { ColorAnimation { duration: 200 } }
                ToolTip.visible: root.collapsed && hover.hovered
                ToolTip.text: label

                CategoryEntryIcon {
                    x: root.collapsed ? (tile.width - width) / 2 : 12
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: tile.iconName
                    iconCode: tile.iconCode
                    size: 18
                    color: tile.selected ? BrixoTheme.onPrimaryContainer
                                         : (tile.entryColor.a > 0 ? tile.entryColor : BrixoTheme.onSurfaceVariant)
                    Behavior on x { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
                }
                Label {
                    x: 42
                    width: tile.width - 50
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.label
                    elide: Text.ElideRight
                    font.pixelSize: BrixoTheme.bodyMedium.pixelSize
                    font.weight: tile.selected ? Font.DemiBold : Font.Normal
                    color: tile.selected ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurface
                    opacity: root.collapsed ? 0 : 1
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
                HoverHandler { id: hover }
                TapHandler { onTapped: root.navigator.choose(tile.index) }
                Accessible.role: Accessible.Button
                Accessible.name: tile.label
                Accessible.onPressAction: root.navigator.choose(tile.index)
            }
        }
    }
}
