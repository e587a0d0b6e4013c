import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Auth
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// Connects this client PC to a server found on the network or typed as IP[:port].
Page {
    id: page

    required property StartupServices services
    required property var router
    required property int stackIndex

    objectName: "ClientSetupRoute"
    background: Rectangle { color: BrixoTheme.surface }

    ClientSetupPageModel {
        id: pageModel
        services: page.services
        router: page.router
        stackIndex: page.stackIndex
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(520, parent.width - 32)
            x: (parent.width - width) / 2
            spacing: 16

            Item { Layout.preferredHeight: 16 }
            RowLayout {
                spacing: 8
                ToolButton {
                    objectName: "backButton"
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.t.commonBack
                    Accessible.name: ToolTip.text
                    onClicked: pageModel.back()
                    contentItem: NamedIcon { name: "chevron_left"; size: 24; color: BrixoTheme.onSurface }
                }
                Text {
                    text: L10n.t.sConectarAlServidor
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    color: BrixoTheme.onSurface
                }
            }
            Text {
                text: L10n.t.sNombreDeEsteDispositivo
                font: BrixoTheme.labelLarge
                color: BrixoTheme.onSurfaceVariant
            }
            OutlinedField {
                objectName: "deviceName"
                Layout.fillWidth: true
                label: L10n.t.sPorDefectoSeraElUsuarioConElQue
                text: pageModel.deviceName
                onTextEdited: pageModel.deviceName = text
            }

            // Connected.
            Rectangle {
                Layout.fillWidth: true
                visible: pageModel.connected
                implicitHeight: connectedRow.implicitHeight + 24
                radius: 8
                color: Qt.alpha("#2E7D32", 0.1)
                RowLayout {
                    id: connectedRow
                    anchors.fill: parent
                    anchors.margins: 12
                    NamedIcon { name: "check_circle"; size: 24; color: "#2E7D32" }
                    ColumnLayout {
                        Text { text: L10n.t.sConectado; font.weight: Font.Bold; color: "#2E7D32" }
                        Text { text: pageModel.connectedServerName; color: BrixoTheme.onSurfaceVariant }
                    }
                }
            }
            // Connecting.
            ColumnLayout {
                Layout.fillWidth: true
                visible: !pageModel.connected && pageModel.connecting
                BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: parent.visible }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: L10n.t.sConectandoAlServidor
                    color: BrixoTheme.onSurfaceVariant
                }
            }
            // Choosing.
            ColumnLayout {
                Layout.fillWidth: true
                visible: !pageModel.connected && !pageModel.connecting
                spacing: 12

                RowLayout {
                    Layout.fillWidth: true
                    BrixoButton {
                        Layout.fillWidth: true
                        variant: BrixoButton.Ghost
                        iconName: "wifi"
                        text: L10n.t.sDescubrir
                        ink: pageModel.manual ? BrixoTheme.onSurfaceVariant : BrixoTheme.primary
                        onActivated: pageModel.manual = false
                    }
                    BrixoButton {
                        objectName: "manualButton"
                        Layout.fillWidth: true
                        variant: BrixoButton.Ghost
                        iconName: "edit"
                        text: L10n.t.sManual
                        ink: pageModel.manual ? BrixoTheme.primary : BrixoTheme.onSurfaceVariant
                        onActivated: pageModel.manual = true
                    }
                }
                ErrorBox {
                    Layout.fillWidth: true
                    text: pageModel.errorMessage
                }

                // Manual entry.
                ColumnLayout {
                    Layout.fillWidth: true
                    visible: pageModel.manual
                    spacing: 8
                    Text {
                        text: L10n.t.sIpDelServidorHostPort
                        font: BrixoTheme.labelLarge
                        color: BrixoTheme.onSurfaceVariant
                    }
                    OutlinedField {
                        objectName: "serverAddress"
                        Layout.fillWidth: true
                        label: "192.168.1.100:8080"
                        hasError: pageModel.addressMessage !== ""
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        validator: RegularExpressionValidator { regularExpression: /[0-9.:]*/ }
                        text: pageModel.serverAddress
                        onTextEdited: pageModel.serverAddress = text
                        onAccepted: pageModel.connectToTyped()
                    }
                    Text {
                        text: pageModel.addressMessage !== "" ? pageModel.addressMessage : L10n.t.sPuertoPorDefecto8080
                        color: pageModel.addressMessage !== "" ? BrixoTheme.error : BrixoTheme.onSurfaceVariant
                        font: BrixoTheme.labelMedium
                    }
                    BrixoPrimaryButton {
                        objectName: "connectButton"
                        Layout.fillWidth: true
                        fillWidth: true
                        iconName: "link"
                        text: L10n.t.sConectar
                        hasAction: pageModel.addressMessage === ""
                        onActivated: pageModel.connectToTyped()
                    }
                }

                // Discovery.
                ColumnLayout {
                    Layout.fillWidth: true
                    visible: !pageModel.manual
                    spacing: 8
                    Text {
                        text: L10n.t.sServidoresEnLaRed
                        font: BrixoTheme.labelLarge
                        color: BrixoTheme.onSurfaceVariant
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        visible: pageModel.servers.length === 0
                        implicitHeight: searching.implicitHeight + 32
                        radius: 8
                        color: BrixoTheme.surfaceContainerLow
                        RowLayout {
                            id: searching
                            anchors.centerIn: parent
                            spacing: 12
                            NamedIcon { name: "search"; size: 24; color: BrixoTheme.onSurfaceVariant }
                            Text { text: L10n.t.sBuscandoServidores; color: BrixoTheme.onSurfaceVariant }
                            BusyIndicator { implicitWidth: 24; implicitHeight: 24; running: parent.visible }
                        }
                    }
                    ListView {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(250, contentHeight)
                        visible: pageModel.servers.length > 0
                        clip: true
                        spacing: 8
                        model: pageModel.servers
                        delegate: ItemDelegate {
                            required property var modelData
                            required property int index
                            width: ListView.view.width
                            text: modelData.name + "  " + modelData.address + ":" + modelData.port
                            onClicked: pageModel.connectToDiscovered(index)
                        }
                    }
                    Button {
                        Layout.alignment: Qt.AlignHCenter
                        flat: true
                        text: L10n.t.sNoApareceIngresaLaIpManualmente
                        onClicked: pageModel.manual = true
                    }
                }
            }
        }
    }
}
