import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brixo.L10n
import Brixo.Theme

// Shown by a second start while Brixo already runs on the same data folder; closing it ends that start.
ApplicationWindow {
    id: window

    width: 440
    height: 180
    minimumWidth: 320
    minimumHeight: 160
    visible: true
    title: L10n.t.appTitle
    font.family: BrixoTheme.fontFamily
    color: BrixoTheme.surface
    Material.theme: BrixoTheme.dark ? Material.Dark : Material.Light
    Material.accent: BrixoTheme.primary

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Label {
            objectName: "alreadyRunningMessage"
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: L10n.t.appAlreadyRunningWindow
            font: BrixoTheme.bodyLarge
            color: BrixoTheme.onSurface
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
        Button {
            objectName: "closeButton"
            Layout.alignment: Qt.AlignRight
            text: L10n.t.commonClose
            highlighted: true
            focus: true
            onClicked: window.close()
        }
    }
}
