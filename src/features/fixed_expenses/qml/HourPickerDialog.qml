import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// Picks an hour and minute; the fixed-expense form keeps only the hour.
Popup {
    id: root

    signal picked(int hour, int minute)

    function openAt(hour) {
        hours.value = hour
        minutes.value = 0
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(320, parent ? parent.width - 32 : 320)
    modal: true
    padding: 16
    background: Rectangle { radius: 12; color: BrixoTheme.surfaceContainerHigh }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            text: "Seleccionar hora"
            font: BrixoTheme.labelMedium
            color: BrixoTheme.onSurfaceVariant
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 16
            ColumnLayout {
                Text { text: "Hora"; font: BrixoTheme.labelSmall; color: BrixoTheme.onSurfaceVariant }
                SpinBox {
                    id: hours
                    objectName: "hourSpin"
                    from: 0
                    to: 23
                    editable: true
                    textFromValue: value => String(value).padStart(2, "0")
                }
            }
            ColumnLayout {
                Text { text: "Minuto"; font: BrixoTheme.labelSmall; color: BrixoTheme.onSurfaceVariant }
                SpinBox {
                    id: minutes
                    from: 0
                    to: 59
                    editable: true
                    textFromValue: value => String(value).padStart(2, "0")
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
                objectName: "acceptHour"
                text: L10n.t.commonAccept
                onActivated: {
                    root.picked(hours.value, minutes.value)
                    root.close()
                }
            }
        }
    }
}
