import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// A two-button question. It neither waits nor closes by itself: each handler decides (close() when done).
DialogFrame {
    id: root

    property string message: ""
    property bool destructive: false
    property string negativeButton: ""
    property string positiveButton: ""

    signal negative()
    signal positive()

    sizeClass: Geometry.Medium
    parent: Overlay.overlay

    DialogScrollableContent {
        width: parent.width
        Text {
            width: parent.width
            text: root.message
            wrapMode: Text.Wrap
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: root.negativeButton !== "" ? root.negativeButton : L10n.t.commonCancel
            onActivated: root.negative()
        },
        Loader {
            sourceComponent: root.destructive ? deleteButton : primaryButton
        }
    ]

    Component {
        id: deleteButton
        BrixoDeleteButton {
            text: root.positiveButton !== "" ? root.positiveButton : L10n.t.commonAccept
            onActivated: root.positive()
        }
    }
    Component {
        id: primaryButton
        BrixoPrimaryButton {
            text: root.positiveButton !== "" ? root.positiveButton : L10n.t.commonAccept
            onActivated: root.positive()
        }
    }
}
