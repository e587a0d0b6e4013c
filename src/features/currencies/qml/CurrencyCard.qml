import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One currency: its code on a round badge, the name with the base or secondary chip, the conversion line
// and the menu (only Edit on the base currency).
ItemDelegate {
    id: root
    Accessible.name: title

    required property int index
    required property string currencyId
    required property string code
    required property string title
    required property string subtitle
    required property bool isBase

    signal editRequested()
    signal setBaseRequested()
    signal deleteRequested()

    background: Rectangle {
        radius: 12
        color: BrixoTheme.surfaceContainerLow
    }
    contentItem: RowLayout {
        spacing: 12
        // Stands in for a country flag: the platform offers none.
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
            color: root.isBase ? BrixoTheme.primaryContainer : BrixoTheme.secondaryContainer
            Label {
                anchors.centerIn: parent
                text: root.code.toUpperCase()
                font: BrixoTheme.labelSmall
                color: root.isBase ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSecondaryContainer
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    text: root.title
                    elide: Text.ElideRight
                    font.weight: Font.Bold
                    color: BrixoTheme.onSurface
                }
                Rectangle {
                    radius: 8
                    color: root.isBase ? BrixoTheme.primaryContainer : BrixoTheme.surfaceContainerHighest
                    implicitWidth: chip.implicitWidth + 16
                    implicitHeight: chip.implicitHeight + 4
                    Label {
                        id: chip
                        anchors.centerIn: parent
                        text: root.isBase ? L10n.t.sBase : L10n.t.sSecundaria
                        font: BrixoTheme.labelSmall
                        color: root.isBase ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurfaceVariant
                    }
                }
            }
            Label {
                objectName: "currencySubtitle"
                Layout.fillWidth: true
                text: root.subtitle
                elide: Text.ElideRight
                color: BrixoTheme.onSurfaceVariant
            }
        }
        ToolButton {
            objectName: "currencyMenuButton"
            Accessible.name: L10n.t.commonMoreOptions
            onClicked: menu.open()
            contentItem: NamedIcon { name: "more_vert"; size: 20; color: BrixoTheme.onSurfaceVariant }
            Menu {
                id: menu
                MenuItem { height: 48; Accessible.name: text; text: L10n.t.commonEdit; onTriggered: root.editRequested() }
                MenuItem {
                    Accessible.name: text
                    height: root.isBase ? 0 : 48
                    visible: !root.isBase
                    text: L10n.t.sEstablecerComoBase
                    onTriggered: root.setBaseRequested()
                }
                MenuItem {
                    Accessible.name: text
                    height: root.isBase ? 0 : 48
                    visible: !root.isBase
                    text: L10n.t.commonDelete
                    onTriggered: root.deleteRequested()
                }
            }
        }
    }
}
