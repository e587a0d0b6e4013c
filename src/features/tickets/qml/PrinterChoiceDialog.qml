pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Tickets

// Answers the printer choices of a ticket's print: the printers of this PC, one to pick, or a cancel.
DialogFrame {
    id: root

    property PrinterChoiceRequests requests: null
    property int request: -1
    property var printers: []
    property int chosen: 0

    objectName: "printerChoiceDialog"
    sizeClass: Geometry.Small
    title: L10n.t.sImprimirTicket
    onFinished: value => {
        if (requests)
            requests.answer(request, value === true ? printers[chosen] : "")
    }

    function ask(request, printers) {
        root.request = request
        root.printers = printers
        root.chosen = 0
        root.open()
    }

    Connections {
        target: root.requests
        function onRequested(request, printers) { root.ask(request, printers) }
    }

    DialogScrollableContent {
        // The frame's body is a column: the width is given, not laid out.
        width: parent.width
        Repeater {
            model: root.printers
            delegate: RadioButton {
                required property int index
                required property string modelData
                objectName: "printerChoice"
                width: parent ? parent.width : 0
                text: modelData
                checked: index === root.chosen
                onClicked: root.chosen = index
            }
        }
    }
    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.finish(false)
        },
        BrixoPrimaryButton {
            objectName: "printerChoicePrint"
            text: L10n.t.sImprimirTicket
            onActivated: root.finish(true)
        }
    ]
}
