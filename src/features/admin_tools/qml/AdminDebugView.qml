import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.AdminTools
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The administrator's two destructive tools; each asks first, and neither is disabled while it runs.
Item {
    id: root

    required property AdminTools tools
    property SnackbarHost snackbars: null

    objectName: "adminDebugView"

    AdminDebugModel {
        id: model
        tools: root.tools
        onSucceeded: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Success) }
        onFailed: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 0

        Label {
            objectName: "adminDebugTitle"
            Layout.fillWidth: true
            text: L10n.t.sHerramientasDeDesarrollo
            font: BrixoTheme.titleLarge
            color: BrixoTheme.onSurface
            wrapMode: Text.Wrap
        }
        Item { Layout.preferredHeight: 8 }
        Label {
            objectName: "adminDebugExplanation"
            Layout.fillWidth: true
            text: L10n.t.sAccionesParaGenerarDatosDePruebaYGestionar
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Item { Layout.preferredHeight: 40 }
        Flow {
            objectName: "adminDebugButtons"
            Layout.fillWidth: true
            spacing: 12

            BrixoPrimaryButton {
                objectName: "generateMockDataButton"
                iconName: "bug_report"
                text: L10n.t.sGenerarMockData
                onActivated: generateDialog.open()
            }
            BrixoDeleteButton {
                objectName: "deleteAllDataButton"
                iconName: "delete_forever"
                text: L10n.t.sEliminarTodaLaData
                onActivated: deleteDialog.open()
            }
        }
        Item { Layout.fillHeight: true }
    }

    // The generator replaces every table's rows, so one click alone never starts it.
    BinaryDialog {
        id: generateDialog
        objectName: "generateMockDataDialog"
        destructive: true
        title: L10n.t.sGenerarMockData
        message: L10n.t.adminToolsGenerateConfirmMessage
        positiveButton: L10n.t.sGenerarMockData
        onNegative: close()
        onPositive: {
            close()
            model.generate()
        }
    }
    BinaryDialog {
        id: deleteDialog
        objectName: "deleteAllDataDialog"
        destructive: true
        title: L10n.t.sEliminarTodaLaData
        message: L10n.t.sEstasSeguroEstaAccionEliminaraTodosLosDatos
        positiveButton: L10n.t.sEliminarTodo
        onNegative: close()
        onPositive: {
            close()
            model.deleteAllData()
        }
    }
}
