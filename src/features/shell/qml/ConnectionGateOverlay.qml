import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.L10n
import Brixo.Shell
import Brixo.Theme

// Covers the whole root screen of a client PC that is not connected; only its buttons react.
Rectangle {
    id: overlay

    required property ConnectionGate gate
    signal signOutRequested

    objectName: "connectionGate"
    visible: gate.blocking
    color: Qt.rgba(0, 0, 0, 0.54)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }
    Pane {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 420)
        padding: 24
        background: Rectangle { radius: 12; color: BrixoTheme.surfaceContainerLow }

        ColumnLayout {
            anchors.fill: parent
            spacing: 8
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "\ue2c1"
                font.family: "Material Icons"
                font.pixelSize: 64
                color: "white"
            }
            Label {
                Layout.fillWidth: true
                Layout.topMargin: 8
                horizontalAlignment: Text.AlignHCenter
                text: L10n.t.sSinConexionAlServidor
                font: BrixoTheme.titleLarge
                color: BrixoTheme.onSurface
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: L10n.t.sNoSePuedenRealizarOperacionesNreconectandoAutomaticamente
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Button {
                objectName: "retryButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                highlighted: true
                text: L10n.t.commonRetry
                onClicked: overlay.gate.retry()
            }
            Button {
                Layout.fillWidth: true
                flat: true
                text: L10n.t.sCerrarSesion
                onClicked: overlay.signOutRequested()
            }
        }
    }
}
