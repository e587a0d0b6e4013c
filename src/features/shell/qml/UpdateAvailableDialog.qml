import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Shell
import Brixo.Theme

// The update dialog: the new version's announcement and notes, then the download's progress, the
// installation and the restart; or the failure with its retry. Content and buttons follow the update state.
DialogFrame {
    id: root

    // The update notifier; without one the dialog only announces.
    property var updates: null
    readonly property UpdateDialogModel model: dialogModel

    objectName: "updateDialog"
    title: L10n.t.updateAvailableTitle
    parent: Overlay.overlay

    UpdateDialogModel {
        id: dialogModel
        updates: root.updates
    }

    ErrorState {
        objectName: "updateErrorView"
        width: parent.width
        visible: dialogModel.errorView
        title: L10n.t.updateErrorTitle
        message: dialogModel.errorText
        canRetry: true
        onRetry: {
            root.close()
            dialogModel.retry()
        }
    }

    ColumnLayout {
        width: parent.width
        visible: !dialogModel.errorView
        spacing: 12

        Text {
            objectName: "updateAnnouncement"
            Layout.fillWidth: true
            visible: !dialogModel.hasNotes
            text: L10n.t.sHayUnaNuevaVersionDeBrixoDisponibleSe
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            visible: dialogModel.hasNotes
            text: L10n.t.sNovedadesDeEstaVersion
            font.family: BrixoTheme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
            color: BrixoTheme.onSurface
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "updateNotes"
            Layout.fillWidth: true
            visible: dialogModel.hasNotes && text !== ""
            text: dialogModel.notes
            textFormat: Text.PlainText
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: dialogModel.showsProgress
            spacing: 8
            ProgressBar {
                objectName: "updateDialogProgress"
                Layout.fillWidth: true
                indeterminate: !dialogModel.determinate
                value: dialogModel.progress
            }
            Text {
                objectName: "updateDialogProgressText"
                Layout.fillWidth: true
                text: dialogModel.progressText
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: dialogModel.installing
            spacing: 12
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                running: dialogModel.installing
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: L10n.t.sInstalandoActualizacion
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurface
                wrapMode: Text.Wrap
            }
        }

        Rectangle {
            objectName: "updateDoneBox"
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: dialogModel.ready || dialogModel.installed
            implicitHeight: doneRow.implicitHeight + 24
            radius: 12
            color: BrixoTheme.primaryContainer
            RowLayout {
                id: doneRow
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12
                NamedIcon {
                    name: dialogModel.ready ? "check_circle" : "update"
                    size: 24
                    color: BrixoTheme.onPrimaryContainer
                }
                Text {
                    Layout.fillWidth: true
                    text: dialogModel.ready ? L10n.t.sDescargaCompletadaYVerificadaPulsaInstalarParaAplicar
                                            : L10n.t.sActualizacionInstaladaCorrectamenteReiniciaLaAppParaAplicar
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.onPrimaryContainer
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    actions: Repeater {
        model: dialogModel.actions
        delegate: BrixoButton {
            required property var modelData
            objectName: "updateAction_" + modelData.name
            variant: modelData.primary ? BrixoButton.Primary : BrixoButton.Ghost
            iconName: modelData.iconName
            text: modelData.text
            onActivated: {
                // The state change the action makes may replace this button before it closes the dialog.
                const dialog = root
                if (dialog.model.activate(modelData.action))
                    dialog.close()
            }
        }
    }
}
