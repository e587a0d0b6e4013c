import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Settings
import Brixo.Theme

// The running version, the automatic-updates switch, the check with its status, and the download or
// install controls while they apply.
ColumnLayout {
    id: root

    required property GeneralSettingsModel model
    // The checker's statuses that run on their own: no button meanwhile.
    readonly property bool working: [1, 4, 6].indexOf(model.updateStatus) >= 0
    readonly property bool downloading: model.updateStatus === 4
    readonly property bool ready: model.updateStatus === 5

    spacing: 12
    Layout.fillWidth: true

    RowLayout {
        spacing: 12
        NamedIcon { name: "info"; size: 24; color: BrixoTheme.onSurfaceVariant }
        Label {
            Layout.fillWidth: true
            text: L10n.t.sVersionActual
            font: BrixoTheme.bodyLarge
            color: BrixoTheme.onSurface
        }
        Label {
            objectName: "currentVersion"
            text: root.model.version
            font.family: BrixoTheme.fontFamily
            font.pixelSize: BrixoTheme.bodyLarge.pixelSize
            font.weight: Font.Bold
            color: BrixoTheme.onSurface
        }
    }
    RowLayout {
        spacing: 12
        NamedIcon { name: "autorenew"; size: 24; color: BrixoTheme.onSurfaceVariant }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: L10n.t.sVerificarActualizacionesAutomaticamente
                wrapMode: Text.Wrap
                font: BrixoTheme.bodyLarge
                color: BrixoTheme.onSurface
            }
            Label {
                Layout.fillWidth: true
                text: L10n.t.sCompruebaSiHayNuevasVersionesAlIniciarY
                wrapMode: Text.Wrap
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
        }
        Switch {
            objectName: "autoUpdateSwitch"
            Accessible.name: L10n.t.sVerificarActualizacionesAutomaticamente
            checked: root.model.autoUpdateEnabled
            onToggled: root.model.setAutoUpdate(checked)
        }
    }
    RowLayout {
        spacing: 12
        NamedIcon { name: "refresh"; size: 24; color: BrixoTheme.onSurfaceVariant }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: L10n.t.sBuscarActualizacionesAhora
                wrapMode: Text.Wrap
                font: BrixoTheme.bodyLarge
                color: BrixoTheme.onSurface
            }
            Label {
                objectName: "updateStatusText"
                Layout.fillWidth: true
                text: root.model.updateStatusText
                wrapMode: Text.Wrap
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
        }
        BusyIndicator {
            implicitWidth: 24
            implicitHeight: 24
            visible: root.working
            running: visible
        }
        BrixoButton {
            objectName: "checkUpdatesButton"
            visible: !root.working
            variant: BrixoButton.Outline
            size: BrixoButton.Small
            text: L10n.t.sVerificar
            onActivated: root.model.checkForUpdates()
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        visible: root.downloading
        spacing: 4
        ProgressBar {
            Layout.fillWidth: true
            value: root.model.updateProgress
            indeterminate: root.model.updateProgress <= 0
        }
        RowLayout {
            Label {
                Layout.fillWidth: true
                text: Math.floor(root.model.updateProgress * 100) + "%"
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
            BrixoButton {
                variant: BrixoButton.Ghost
                size: BrixoButton.Small
                text: L10n.t.sCancelarDescarga
                onActivated: root.model.cancelDownload()
            }
        }
    }
    BrixoPrimaryButton {
        Layout.alignment: Qt.AlignRight
        visible: root.ready
        iconName: "download_done"
        text: L10n.t.sInstalarAhora
        onActivated: root.model.installUpdate()
    }
}
