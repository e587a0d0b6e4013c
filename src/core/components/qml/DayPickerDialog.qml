import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// Picks one calendar day from 1 January 2000 to 1 January 2100; cancelling picks nothing.
Popup {
    id: root

    property bool pickedOne: false

    // The chosen day's local midnight.
    signal picked(var moment)
    // Closed without a pick.
    signal dismissed()

    // Opens on the field's day, or today when the field has none.
    function openOn(current) {
        days.reset(current)
        pickedOne = false
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(360, parent ? parent.width - 32 : 360)
    modal: true
    padding: 16
    background: Rectangle { radius: 12; color: BrixoTheme.surfaceContainerHigh }

    onClosed: if (!pickedOne) dismissed()

    DayPickerModel { id: days }

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "previousMonth"
                Accessible.name: L10n.t.commonPreviousMonth
                enabled: days.canGoBack
                onClicked: days.showPreviousMonth()
                contentItem: NamedIcon { name: "chevron_left"; size: 20; opacity: parent.enabled ? 1 : 0.38 }
            }
            Text {
                objectName: "shownMonth"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: grid.title
                font: BrixoTheme.titleMedium
                color: BrixoTheme.onSurface
            }
            ToolButton {
                objectName: "nextMonth"
                Accessible.name: L10n.t.commonNextMonth
                enabled: days.canGoForward
                onClicked: days.showNextMonth()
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
            month: days.month
            year: days.year

            delegate: Rectangle {
                id: cell
                required property int year
                required property int month
                required property int day
                readonly property bool inMonth: month === grid.month
                readonly property bool selectable: inMonth && days.daySelectable(year, month, day)
                readonly property bool chosen: inMonth && (days.selected, days.isSelected(year, month, day))

                implicitWidth: 36
                implicitHeight: 36
                radius: 18
                color: chosen ? BrixoTheme.primary : "transparent"

                Text {
                    anchors.centerIn: parent
                    text: cell.day
                    visible: cell.inMonth
                    font: BrixoTheme.bodyMedium
                    color: cell.chosen ? BrixoTheme.onPrimary : BrixoTheme.onSurface
                    opacity: cell.selectable ? 1 : 0.38
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: cell.selectable
                    Accessible.role: Accessible.Button
                    Accessible.name: cell.day
                    onClicked: days.pickDay(cell.year, cell.month, cell.day)
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            BrixoButton {
                text: L10n.t.commonCancel
                variant: BrixoButton.Ghost
                onActivated: root.close()
            }
            BrixoPrimaryButton {
                objectName: "acceptDay"
                text: L10n.t.commonAccept
                onActivated: {
                    root.pickedOne = true
                    root.picked(days.pickedMoment())
                    root.close()
                }
            }
        }
    }
}
