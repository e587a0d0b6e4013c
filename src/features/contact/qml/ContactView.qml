import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Contact
import Brixo.Help
import Brixo.L10n
import Brixo.Theme

// Support: the header, one card per channel (e-mail, Telegram, WhatsApp) and the running version.
Item {
    id: view

    // The support channels; a link that cannot be opened is reported through failed().
    required property var links
    // The running version; empty while it is being read.
    property string version: ""
    property SnackbarHost snackbars: null

    component ChannelCard: ItemDelegate {
        id: card
        property url link
        property url logo
        property string iconName
        property string title
        property string subtitle
        Accessible.name: title
        Accessible.description: subtitle
        Layout.fillWidth: true
        padding: 12
        background: Rectangle {
            radius: 12
            color: card.hovered ? BrixoTheme.surfaceContainer : BrixoTheme.surfaceContainerLow
        }
        contentItem: RowLayout {
            spacing: 16
            Rectangle {
                width: 44; height: 44; radius: 22
                color: Qt.rgba(BrixoTheme.primary.r, BrixoTheme.primary.g, BrixoTheme.primary.b, 0.15)
                NamedIcon {
                    anchors.centerIn: parent
                    visible: card.iconName !== ""
                    name: card.iconName
                    color: BrixoTheme.primary
                }
                TintedSvg {
                    anchors.centerIn: parent
                    visible: card.logo.toString() !== ""
                    width: 24; height: 24
                    source: card.logo
                    color: BrixoTheme.primary
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: card.title
                    elide: Text.ElideRight
                    font.bold: true
                    font.pixelSize: BrixoTheme.bodyLarge.pixelSize
                    color: BrixoTheme.onSurface
                }
                Label {
                    objectName: card.objectName + "Subtitle"
                    Layout.fillWidth: true
                    text: card.subtitle
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.onSurfaceVariant
                }
            }
            NamedIcon { name: "chevron_right"; color: BrixoTheme.onSurfaceVariant }
        }
        onClicked: view.links.open(link)
    }

    objectName: "contactView"

    Connections {
        target: view.links
        function onFailed(message) {
            if (view.snackbars)
                view.snackbars.show(message, SnackbarHost.Error)
        }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            objectName: "contactColumn"
            width: Math.min(HelpLayout.contactColumnWidth(scroll.availableWidth), scroll.availableWidth - 32)
            x: (scroll.availableWidth - width) / 2
            spacing: 12

            Item { Layout.preferredHeight: 4 }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: header.implicitHeight + 32
                radius: 12
                color: BrixoTheme.surfaceContainerHigh
                ColumnLayout {
                    id: header
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 8
                    RowLayout {
                        spacing: 12
                        NamedIcon { name: "support_agent"; size: 32; color: BrixoTheme.primary }
                        Label {
                            Layout.fillWidth: true
                            text: L10n.t.sContactaConSoporte
                            wrapMode: Text.Wrap
                            font.bold: true
                            font.pixelSize: BrixoTheme.titleLarge.pixelSize
                            color: BrixoTheme.onSurface
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: L10n.t.sNecesitasAyudaEscribenosPorCualquieraDeEstosCanales
                        wrapMode: Text.Wrap
                        font: BrixoTheme.bodyMedium
                        color: BrixoTheme.onSurfaceVariant
                    }
                }
            }

            ChannelCard {
                objectName: "emailCard"
                iconName: "email"
                title: L10n.t.sEmail
                subtitle: view.links.emailAddress
                link: view.links.email
            }
            ChannelCard {
                objectName: "telegramCard"
                logo: "qrc:/assets/icons/contact/telegram.svg"
                title: "Telegram"
                subtitle: view.links.telegramHandle
                link: view.links.telegram
            }
            ChannelCard {
                objectName: "whatsappCard"
                logo: "qrc:/assets/icons/contact/whatsapp.svg"
                title: "WhatsApp"
                subtitle: L10n.t.sChateaConNosotros
                link: view.links.whatsapp
            }

            Label {
                objectName: "contactVersion"
                Layout.fillWidth: true
                Layout.topMargin: 12
                horizontalAlignment: Text.AlignHCenter
                text: L10n.t.sBrixoV(view.version !== "" ? view.version : "...")
                font: BrixoTheme.labelMedium
                color: BrixoTheme.outline
            }
            Item { Layout.preferredHeight: 16 }
        }
    }
}
