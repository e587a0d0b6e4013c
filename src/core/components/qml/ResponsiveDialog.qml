import QtQuick
import Brixo.Components

// A create or edit dialog: the dialog frame whose closing goes through its unsaved-changes guard, which
// asks before changes are lost.
DialogFrame {
    id: root

    property UnsavedChangesGuard guard: null

    closeFilter: guard ? (value => guard.requestClose(value)) : null
    onOpened: if (guard) guard.attach(true)
    onClosed: if (guard) guard.detach()

    Connections {
        target: root.guard
        function onCloseRoute(value) { root.finish(value) }
        function onAskDiscard() { discard.open() }
    }

    DiscardChangesDialog {
        id: discard
        onAnswered: discardIt => root.guard.answerDiscard(discardIt)
    }
}
