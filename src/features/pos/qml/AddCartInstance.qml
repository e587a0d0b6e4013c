import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Pos
import Brixo.Theme

// The add button of the cart tabs and its name dialog; the name goes on as typed once it passes the check.
ToolButton {
    id: root

    property var snackbars: null
    readonly property alias dialog: dialog

    signal addInstance(string name)

    objectName: "addCartInstance"
    leftInset: 4
    rightInset: 4
    topInset: 8
    bottomInset: 8
    ToolTip.visible: hovered
    ToolTip.text: L10n.t.sAgregarInstancia
    Accessible.name: ToolTip.text
    contentItem: NamedIcon { name: "add"; size: 22; color: BrixoTheme.primary }
    onClicked: dialog.show()

    ResponsiveDialog {
        id: dialog

        function show() {
            nameField.text = ""
            tracker.reset()
            open()
            nameField.forceActiveFocus()
        }
        function create() {
            const error = PosRules.cartNameError(nameField.text)
            if (error !== "") {
                if (root.snackbars)
                    root.snackbars.show(error, SnackbarHost.Error)
                return
            }
            root.addInstance(nameField.text)
            tracker.reset()
            finish(true)
        }

        objectName: "newCartDialog"
        parent: Overlay.overlay
        sizeClass: Geometry.Medium
        title: L10n.t.sNuevaInstancia
        guard: UnsavedChangesGuard { tracker: tracker }

        DirtyTracker {
            id: tracker
            Component.onCompleted: watch([nameField])
        }

        DialogScrollableContent {
            width: parent.width
            OutlinedField {
                id: nameField
                objectName: "newCartName"
                width: parent.width
                label: "Nombre (ej: Mesa 2)"
            }
        }

        actions: [
            BrixoButton {
                variant: BrixoButton.Ghost
                text: L10n.t.commonCancel
                onActivated: dialog.requestClose(undefined)
            },
            BrixoPrimaryButton {
                objectName: "newCartCreate"
                text: L10n.t.commonCreate
                onActivated: dialog.create()
            }
        ]
    }
}
