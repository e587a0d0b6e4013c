import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The server card: its state chip and the start, or restart and stop, buttons; then the name (tapped to
// rename), address, port, clients, uptime, version and size of the data file.
StatusCard {
    id: root

    required property var model

    signal renameRequested()

    objectName: "serverCard"
    title: L10n.t.sServidor
    iconName: "dns"
    iconFilled: model.running
    trailing: [
        ToolButton {
            objectName: "restartButton"
            visible: root.model.running
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.sReiniciarServidor
            Accessible.name: ToolTip.text
            contentItem: NamedIcon { name: "refresh"; size: 20; color: BrixoTheme.primary }
            onClicked: root.model.restart()
        },
        ToolButton {
            objectName: "stopButton"
            visible: root.model.running
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.sDetenerServidor
            Accessible.name: ToolTip.text
            contentItem: NamedIcon { name: "stop"; size: 20; color: BrixoTheme.error }
            onClicked: root.model.stop()
        },
        ToolButton {
            objectName: "startButton"
            visible: !root.model.running
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.sIniciarServidor
            Accessible.name: ToolTip.text
            contentItem: NamedIcon { name: "play_arrow"; size: 20; color: BrixoTheme.primary }
            onClicked: root.model.start()
        },
        Rectangle {
            objectName: "statusChip"
            readonly property alias text: chipText.text
            implicitWidth: chipText.implicitWidth + 24
            implicitHeight: chipText.implicitHeight + 8
            radius: 20
            color: root.model.running ? BrixoTheme.primaryContainer : BrixoTheme.surfaceContainerHighest
            Text {
                id: chipText
                anchors.centerIn: parent
                text: root.model.running ? L10n.t.sActivo : L10n.t.sDetenido
                font.family: BrixoTheme.labelMedium.family
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: root.model.running ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurface
            }
        }
    ]

    StatusInfoRow {
        objectName: "nameRow"
        label: L10n.t.sNombre2
        value: root.model.nameText
        actionable: true
        onTapped: root.renameRequested()
    }
    StatusInfoRow { objectName: "ipRow"; label: "IP"; value: root.model.ipText }
    StatusInfoRow { objectName: "portRow"; label: L10n.t.sPuerto; value: root.model.portText }
    StatusInfoRow { objectName: "clientsRow"; label: L10n.t.syncClientsLabel; value: root.model.clientsText }
    StatusInfoRow { objectName: "uptimeRow"; label: L10n.t.sUptime; value: root.model.uptimeText }
    StatusInfoRow { objectName: "versionRow"; label: L10n.t.sVersion; value: root.model.versionText }
    StatusInfoRow { objectName: "databaseRow"; label: L10n.t.sBd; value: root.model.databaseSizeText }
}
