import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme
import Brixo.L10n

// The date filter of the reports: presets and a custom range. It shows the range its caller gives and asks
// for a new one through rangeChosen; an invalid Date (or none) is a missing end.
Item {
    id: root

    property date start: new Date(NaN)
    property date end: new Date(NaN)
    // Shown first, for example a list's own filter button.
    property Component leading: null

    signal rangeChosen(date start, date end)

    readonly property bool full: Geometry.filtersBarFull(width)

    function choosePreset(preset) {
        filters.now = new Date()
        if (preset === ReportFiltersModel.Custom)
            rangeDialog.openOn(root.start, root.end)
        else
            root.rangeChosen(filters.presetStart(preset), filters.presetEnd(preset))
    }

    implicitWidth: 640
    implicitHeight: full ? fullLayout.implicitHeight + 16 : compactLayout.implicitHeight + 16

    ReportFiltersModel {
        id: filters
        start: root.start
        end: root.end
    }
    DateRangeDialog {
        id: rangeDialog
        onPicked: (start, end) => root.rangeChosen(start, end)
    }

    Flow {
        id: fullLayout
        visible: root.full
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8

        Loader { sourceComponent: root.leading; active: root.leading !== null }
        BrixoFilterChip {
            iconName: "date_range"
            label: filters.chipLabel
            selected: filters.resolvedPreset === ReportFiltersModel.All
            onSelectedRequested: root.choosePreset(ReportFiltersModel.Custom)
        }
        Repeater {
            model: [ReportFiltersModel.Today, ReportFiltersModel.ThisWeek, ReportFiltersModel.ThisMonth]

            delegate: BrixoFilterChip {
                required property int modelData
                label: (L10n.t, filters.presetLabel(modelData))
                selected: filters.resolvedPreset === modelData
                onSelectedRequested: root.choosePreset(modelData)
            }
        }
        ToolButton {
            visible: filters.hasStart
            height: 32
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.commonClearFilter
            Accessible.name: ToolTip.text
            contentItem: NamedIcon { name: "clear"; size: 18; color: BrixoTheme.onSurfaceVariant }
            onClicked: root.rangeChosen(new Date(NaN), new Date(NaN))
        }
    }

    RowLayout {
        id: compactLayout
        visible: !root.full
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 0

        Loader {
            Layout.rightMargin: 8
            sourceComponent: root.leading
            active: root.leading !== null
            visible: active
        }
        ComboBox {
            Accessible.name: displayText
            id: presets
            Layout.fillWidth: true
            model: 5
            currentIndex: filters.resolvedPreset
            displayText: (L10n.t, filters.presetLabel(filters.resolvedPreset))
            onActivated: index => root.choosePreset(index)
            onPressedChanged: if (pressed) filters.now = new Date()
            contentItem: RowLayout {
                spacing: 8
                NamedIcon { Layout.leftMargin: 12; name: "date_range"; size: 18; color: BrixoTheme.onSurfaceVariant }
                Text {
                    Layout.fillWidth: true
                    text: presets.displayText
                    elide: Text.ElideRight
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.onSurface
                }
            }
            background: Rectangle {
                implicitHeight: 40
                radius: 4
                color: "transparent"
                border.color: BrixoTheme.outline
            }

            delegate: ItemDelegate {
                id: item
                required property int index
                width: presets.width
                highlighted: presets.highlightedIndex === index
                contentItem: Text {
                    readonly property string detail: (L10n.t, filters.presetDetail(item.index))
                    text: filters.presetLabel(item.index)
                          + (detail !== "" ? " · <font size=\"2\" color=\"" + BrixoTheme.onSurfaceVariant + "\">"
                                             + detail + "</font>" : "")
                    textFormat: Text.StyledText
                    elide: Text.ElideRight
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.onSurface
                }
            }
        }
        ToolButton {
            Layout.leftMargin: 4
            visible: filters.hasStart
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.commonClearFilter
            Accessible.name: ToolTip.text
            contentItem: NamedIcon { name: "clear"; size: 20; color: BrixoTheme.onSurfaceVariant }
            onClicked: root.rangeChosen(new Date(NaN), new Date(NaN))
        }
    }
}
