import QtQuick
import Brixo.L10n
import Brixo.Theme
// Sign-in, start-up pages and working turns.
import Brixo.Session

// The turn badge: "Active Shift" in the tertiary colour, "Closed Shift" in the outline colour.
Rectangle {
    id: badge

    required property bool open

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: 16
    border.width: 1
    border.color: open ? Qt.alpha(BrixoTheme.tertiary, 0.3) : BrixoTheme.outlineVariant
    color: open ? Qt.alpha(BrixoTheme.tertiary, 0.15) : BrixoTheme.surfaceContainerHighest
    // Sign-in, start-up pages and working turns: a tap opens the open or the close dialog.
    objectName: "shiftControl"
    TapHandler { onTapped: ShiftControl.requestDialog() }
    Accessible.role: Accessible.Button
    Accessible.name: badge.open ? L10n.t.sTurnoActivo : L10n.t.sTurnoCerrado
    Accessible.onPressAction: ShiftControl.requestDialog()
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: badge.open ? BrixoTheme.tertiary : BrixoTheme.outline
        }
        Text {
            text: badge.open ? L10n.t.sTurnoActivo : L10n.t.sTurnoCerrado
            font.family: BrixoTheme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            color: badge.open ? BrixoTheme.tertiary : BrixoTheme.outline
        }
    }
}
