import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme
import Brixo.L10n

// The custom range dialog: from 1 January 2020 to today; confirming hands on both days at midnight.
Popup {
    id: root

    signal picked(date start, date end)

    // Opens on a range (an invalid start: no selection); an open end starts at now.
    function openOn(start, end) {
        calendar.picker.resetMoments(start, isNaN(end) ? new Date() : end)
        open()
    }

    readonly property var geometry: Geometry.rangeDialog(parent ? parent.width : 800)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(geometry.maxWidth, 360)
    height: Math.min(geometry.maxHeight, implicitHeight)
    modal: true
    padding: 16
    background: Rectangle { radius: 12; color: BrixoTheme.surfaceContainerHigh }

    contentItem: ColumnLayout {
        spacing: 12

        DateRangePicker {
            id: calendar
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            BrixoButton {
                text: L10n.t.commonCancel
                variant: BrixoButton.Ghost
                onClicked: root.close()
            }
            BrixoPrimaryButton {
                text: L10n.t.commonAccept
                enabled: calendar.picker.complete
                onClicked: {
                    root.picked(calendar.picker.startMoment(), calendar.picker.endMoment())
                    root.close()
                }
            }
        }
    }
}
