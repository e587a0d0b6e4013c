import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// A failure the user must acknowledge, in the error colour.
DialogFrame {
    id: root

    property string message: ""

    function show(text) {
        message = text
        open()
    }

    objectName: "noticeDialog"
    sizeClass: Geometry.Small
    title: L10n.t.commonError
    parent: Overlay.overlay

    Text {
        objectName: "noticeText"
        width: parent.width
        text: root.message
        wrapMode: Text.Wrap
        color: BrixoTheme.error
        font: BrixoTheme.bodyMedium
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.finish(undefined)
        }
    ]
}
