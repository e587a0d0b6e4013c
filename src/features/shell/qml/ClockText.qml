import QtQuick
import Brixo.Theme

// The bar's clock: only these texts follow the one-second timer.
Rectangle {
    id: clock

    property date now: new Date()

    implicitWidth: column.implicitWidth + 20
    implicitHeight: column.implicitHeight + 8
    radius: 8
    color: BrixoTheme.surfaceContainerLow

    Timer {
        interval: 1000
        running: true
        repeat: true
        onTriggered: clock.now = new Date()
    }
    Column {
        id: column
        anchors.centerIn: parent
        Text {
            text: Qt.formatTime(clock.now, "HH:mm:ss")
            font.family: "DejaVu Sans Mono"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: BrixoTheme.onSurface
        }
        Text {
            text: {
                const day = clock.now.toLocaleDateString(Qt.locale(), "ddd, dd MMM");
                return day.split(" ").map(w => w.charAt(0).toUpperCase() + w.slice(1)).join(" ");
            }
            font.family: BrixoTheme.fontFamily
            font.pixelSize: 10
            font.weight: Font.Medium
            color: BrixoTheme.onSurfaceVariant
        }
    }
}
