import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.SyncMode
import Brixo.Theme

// Renames this PC as a server: the name is stored trimmed and announced from the next start on. Leaving
// with an edited field asks before the text is lost.
ResponsiveDialog {
    id: root

    property var settings: null
    property SnackbarHost snackbars: null

    function show(currentName) {
        nameField.text = currentName
        tracker.reset()
        open()
        nameField.forceActiveFocus()
    }

    objectName: "serverNameDialog"
    sizeClass: Geometry.Small
    title: L10n.t.sNombreDelServidor
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    ServerNameForm {
        id: form
        settings: root.settings
        onSaved: message => {
            tracker.reset()
            root.finish(true)
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Success)
        }
        onFailed: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }

    DialogScrollableContent {
        parentMaxHeight: 200
        ColumnLayout {
            width: parent.width
            spacing: 4
            Text {
                text: L10n.t.sNombreVisibleEnLaRed
                font: BrixoTheme.labelMedium
                color: BrixoTheme.onSurfaceVariant
            }
            OutlinedField {
                id: nameField
                objectName: "serverNameField"
                Layout.fillWidth: true
                label: L10n.t.sEjCajaPrincipal
                onTextEdited: tracker.mark()
            }
        }
    }

    actions: [
        BrixoButton {
            objectName: "cancelServerName"
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "saveServerName"
            text: L10n.t.commonSave
            loading: form.busy
            onActivated: form.submit(nameField.text)
        }
    ]
}
