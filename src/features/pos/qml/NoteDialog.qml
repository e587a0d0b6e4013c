import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// Edits a line's note; Save hands on the note without the blanks around it, or null when nothing is left.
ResponsiveDialog {
    id: root

    signal saved(var note)

    function show(notes) {
        area.text = notes
        tracker.reset()
        open()
        area.forceActiveFocus()
    }

    objectName: "noteDialog"
    parent: Overlay.overlay
    sizeClass: Geometry.Small
    title: L10n.t.sEditarNota
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker {
        id: tracker
        Component.onCompleted: watch([area])
    }

    Label {
        text: L10n.t.sNota
        font.pixelSize: 12
        color: BrixoTheme.onSurfaceVariant
    }
    ScrollView {
        width: parent.width
        height: Math.min(area.implicitHeight, 2 * area.font.pixelSize * 1.4 + area.topPadding + area.bottomPadding)
        TextArea {
            Accessible.name: placeholderText
            id: area
            objectName: "noteField"
            placeholderText: L10n.t.sEjMasTostadaSinPimienta
            wrapMode: TextEdit.Wrap
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "noteSave"
            text: L10n.t.commonSave
            onActivated: {
                const note = area.text.trim()
                root.saved(note === "" ? null : note)
                tracker.reset()
                root.finish(true)
            }
        }
    ]
}
