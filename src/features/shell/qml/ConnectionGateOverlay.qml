import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.L10n
import Brixo.Shell
import Brixo.Theme

// Covers the whole root screen of a client PC that is not connected; only its buttons react. A popup of its
// own, so that a dialog opened while it shows (the sign-out question) comes above it.
Popup {
    id: overlay

    required property ConnectionGate gate
    signal signOutRequested

    objectName: "connectionGate"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    closePolicy: Popup.NoAutoClose
    visible: gate.blocking
    background: Rectangle { color: Qt.rgba(0, 0, 0, 0.54) }

    contentItem: Item {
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
                // A PC the server sent away waits for the cashier; any other is reconnecting by itself.
                Label {
                    objectName: "gateMessage"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: overlay.gate.sentAway ? L10n.t.sDispositivoDesconectado
                                                : L10n.t.sNoSePuedenRealizarOperacionesNreconectandoAutomaticamente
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
                    Accessible.name: text
                    onClicked: overlay.gate.retry()
                }
                Button {
                    objectName: "gateSignOutButton"
                    Layout.fillWidth: true
                    flat: true
                    text: L10n.t.sCerrarSesion
                    Accessible.name: text
                    onClicked: overlay.signOutRequested()
                }
            }
        }
    }
}
