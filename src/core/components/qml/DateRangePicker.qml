import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// A calendar range picker (Qt's Material 2 style has none): one month at a time, first tap the start,
// second tap the end. The rules live in DateRangePickerModel.
ColumnLayout {
    id: root

    property alias picker: rangeModel

    spacing: 8

    DateRangePickerModel { id: rangeModel }

    RowLayout {
        Layout.fillWidth: true

        ToolButton {
            enabled: rangeModel.canGoBack
            Accessible.name: L10n.t.commonPreviousMonth
            onClicked: rangeModel.showPreviousMonth()
            contentItem: NamedIcon { name: "chevron_left"; size: 20; opacity: parent.enabled ? 1 : 0.38 }
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: grid.title
            font: BrixoTheme.titleMedium
            color: BrixoTheme.onSurface
        }
        ToolButton {
            enabled: rangeModel.canGoForward
            Accessible.name: L10n.t.commonNextMonth
            onClicked: rangeModel.showNextMonth()
            contentItem: NamedIcon { name: "chevron_right"; size: 20; opacity: parent.enabled ? 1 : 0.38 }
        }
    }
    DayOfWeekRow {
        Layout.fillWidth: true
        locale: grid.locale
        delegate: Text {
            required property string shortName
            text: shortName
            horizontalAlignment: Text.AlignHCenter
            font: BrixoTheme.labelSmall
            color: BrixoTheme.onSurfaceVariant
        }
    }
    MonthGrid {
        Accessible.name: title
        id: grid
        Layout.fillWidth: true
        month: rangeModel.month
        year: rangeModel.year

        // The cell's id must not be "day": it would shadow the required property of that name.
        delegate: Rectangle {
            id: cell
            required property int year
            required property int month
            required property int day
            readonly property bool inMonth: month === grid.month
            readonly property bool selectable: inMonth && rangeModel.daySelectable(year, month, day)
            readonly property bool picked: inMonth && (rangeModel.start, rangeModel.end, rangeModel.dayInRange(year, month, day))

            implicitWidth: 36
            implicitHeight: 36
            radius: 18
            color: picked ? BrixoTheme.primaryContainer : "transparent"

            Text {
                anchors.centerIn: parent
                text: cell.day
                visible: cell.inMonth
                font: BrixoTheme.bodyMedium
                color: cell.picked ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurface
                opacity: cell.selectable ? 1 : 0.38
            }
            MouseArea {
                anchors.fill: parent
                enabled: cell.selectable
                Accessible.role: Accessible.Button
                Accessible.name: cell.day
                onClicked: rangeModel.pickDay(cell.year, cell.month, cell.day)
            }
        }
    }
}
