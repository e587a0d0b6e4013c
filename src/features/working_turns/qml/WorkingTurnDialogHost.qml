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

    anchors.fill: parent

    function show() {
        const dialog = (host.turns.open ? closeDialog : openDialog).createObject(host)
        dialog.closed.connect(() => dialog.destroy())
        dialog.open()
        return dialog
    }

    Connections {
        target: ShiftControl
        function onDialogRequested() { host.show() }
    }

    Component {
        id: openDialog
        OpenWorkingTurnDialog { turns: host.turns; snackbars: bars }
    }
    Component {
        id: closeDialog
        CloseWorkingTurnDialog { turns: host.turns; snackbars: bars }
    }

    SnackbarHost { id: bars }
}
