import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.L10n
import Brixo.Theme

// Shown while another program holds the data file and the open waits for it.
Page {
    objectName: "databaseWaitingPage"
    background: Rectangle { color: BrixoTheme.surface }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 12

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: parent.visible
        }
        Label {
            Layout.fillWidth: true
            text: L10n.t.databaseOpenWaitingTitle
            font: BrixoTheme.headlineMedium
            color: BrixoTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "databaseWaitingMessage"
            Layout.fillWidth: true
            text: L10n.t.databaseOpenWaiting
            font: BrixoTheme.bodyLarge
            color: BrixoTheme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
