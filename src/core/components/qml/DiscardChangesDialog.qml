import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// "Discard changes?": true for Discard; Keep editing, Escape and a tap outside answer false.
DialogFrame {
    id: root

    signal answered(bool discard)

    sizeClass: Geometry.Small
    title: L10n.t.discardChangesTitle
    parent: Overlay.overlay
    onFinished: value => answered(value === true)

    Text {
        width: parent.width
        text: L10n.t.discardChangesBody
        wrapMode: Text.Wrap
        font: BrixoTheme.bodyMedium
        color: BrixoTheme.onSurfaceVariant
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonKeepEditing
            onActivated: root.finish(false)
        },
        BrixoDeleteButton {
            text: L10n.t.commonDiscard
            onActivated: root.finish(true)
        }
    ]
}
