import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.Session
import Brixo.WorkingTurns

// Answers the shift control: the open dialog while no turn is open, else the close dialog of the open turn.
// Each dialog is made fresh, with empty fields, and dropped when it closes.
Item {
    id: host

    required property CurrentWorkingTurn turns
    // The window's stack; a failure is shown above the dialog that stays open, never under its dimming.
    property SnackbarHost snackbars: bars

    anchors.fill: parent

    // The dialogs' types load on their first use: the window builds this host before its first frame.
    function show() {
        const file = host.turns.open ? "CloseWorkingTurnDialog.qml" : "OpenWorkingTurnDialog.qml"
        const dialog = Qt.createComponent(file).createObject(host, { turns: host.turns, snackbars: host.snackbars })
        // Bound to the dialog itself: the connection goes with it, so a close while the window is torn
        // down reaches no closure whose dialog is already gone.
        dialog.closed.connect(dialog, dialog.destroy)
        dialog.open()
        return dialog
    }

    Connections {
        target: ShiftControl
        function onDialogRequested() { host.show() }
    }

    SnackbarHost { id: bars; parent: Overlay.overlay }
}
