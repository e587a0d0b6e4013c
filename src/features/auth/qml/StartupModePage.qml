import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Auth
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// How this PC starts: as the server, or as a client of one.
Page {
    id: page

    required property StartupServices services
    required property var router
    required property int stackIndex

    objectName: "StartupModeRoute"
    background: Rectangle { color: BrixoTheme.surface }

    StartupModePageModel {
        id: pageModel
        services: page.services
        router: page.router
        stackIndex: page.stackIndex
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(480, parent.width - 32)
            x: (parent.width - width) / 2
            spacing: 24

            Item { Layout.preferredHeight: 24 }
            BrixoLogo { Layout.alignment: Qt.AlignHCenter }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: L10n.t.sComoDeseasIniciar
                wrapMode: Text.Wrap
                font: BrixoTheme.titleLarge
                color: BrixoTheme.onSurface
            }
            ErrorBox {
                Layout.fillWidth: true
                text: pageModel.errorMessage
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: pageModel.starting
                spacing: 16
                BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: pageModel.starting }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: L10n.t.sIniciandoServidor
                    font: BrixoTheme.bodyLarge
                    color: BrixoTheme.onSurfaceVariant
                }
            }
            StartupCard {
                objectName: "serverCard"
                Layout.fillWidth: true
                visible: !pageModel.starting
                iconName: "dns"
                tint: BrixoTheme.primary
                title: L10n.t.sModoServidor
                description: L10n.t.sAccesoLocalCompletoNgestionDeDatosYUsuarios
                onClicked: pageModel.chooseServer()
            }
            StartupCard {
                objectName: "clientCard"
                Layout.fillWidth: true
                visible: !pageModel.starting
                iconName: "point_of_sale"
                tint: BrixoTheme.secondary
                title: L10n.t.sModoClientePos
                description: L10n.t.sConectarAUnServidorEnRedNsoloOperaciones
                onClicked: pageModel.chooseClient()
            }
        }
    }
}
