import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Help
import Brixo.L10n
import Brixo.Theme

// The legal index of the settings module: one card per document, centred when there is room.
Item {
    id: view

    signal termsRequested()
    signal privacyRequested()

    component LegalCard: ItemDelegate {
        id: card
        property string iconName
        property color accent
        property string title
        property string subtitle
        Accessible.name: title
        Accessible.description: subtitle
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(HelpLayout.legalCardWidth(view.width), view.width - 32)
        padding: 16
        background: Rectangle {
            radius: 12
            color: card.hovered ? BrixoTheme.surfaceContainer : BrixoTheme.surfaceContainerLow
            border.color: BrixoTheme.outlineVariant
        }
        contentItem: RowLayout {
            spacing: 16
            Rectangle {
                width: 48; height: 48; radius: 12
                color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.12)
                NamedIcon { anchors.centerIn: parent; name: card.iconName; color: card.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    Layout.fillWidth: true
                    text: card.title
                    wrapMode: Text.Wrap
                    font.bold: true
                    font.pixelSize: BrixoTheme.titleMedium.pixelSize
                    color: BrixoTheme.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: card.subtitle
                    wrapMode: Text.Wrap
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.onSurfaceVariant
                }
            }
            NamedIcon {
                name: "chevron_right"
                color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.6)
            }
        }
    }

    objectName: "legalView"

    Flickable {
        id: scroll
        objectName: "legalIndexScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(cards.implicitHeight + 32, height)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: cards
            objectName: "legalCards"
            width: scroll.width - 32
            x: 16
            y: Math.max(16, (scroll.height - implicitHeight) / 2)
            spacing: 16

            LegalCard {
                objectName: "termsCard"
                iconName: "description"
                accent: BrixoTheme.primary
                title: L10n.t.sTerminosYCondiciones
                subtitle: L10n.t.sReglasDeUsoDeLaAplicacionYResponsabilidades
                onClicked: view.termsRequested()
            }
            LegalCard {
                objectName: "privacyCard"
                iconName: "policy"
                accent: BrixoTheme.tertiary
                title: L10n.t.sPoliticaDePrivacidad
                subtitle: L10n.t.sComoSeAlmacenanSincronizanYProtegenLosDatos
                onClicked: view.privacyRequested()
            }
        }
    }
}
