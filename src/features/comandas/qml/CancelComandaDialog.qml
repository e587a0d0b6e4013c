import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// Asks for the reason of a cancellation; a blank reason cannot be confirmed. Leaving with a typed reason
// asks whether to discard it.
ResponsiveDialog {
    id: root

    // Returns false while the reason is blank; the dialog then stays open.
    property var confirm: reason => true

    sizeClass: Geometry.Small
    title: L10n.t.sCancelarComanda
    guard: UnsavedChangesGuard { tracker: tracker }

    function openFresh() {
        reason.text = ""
        tracker.watch([reason])
        open()
        reason.forceActiveFocus()
    }

    DirtyTracker { id: tracker }

    TextArea {
        Accessible.name: placeholderText
        id: reason
        objectName: "cancelReason"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(implicitHeight, 2 * font.pixelSize * 1.6 + topPadding + bottomPadding)
        placeholderText: L10n.t.sEjClienteCanceloFaltaIngrediente
        wrapMode: TextEdit.Wrap
        font: BrixoTheme.bodyLarge
        color: BrixoTheme.onSurface
        placeholderTextColor: BrixoTheme.onSurfaceVariant
        Label {
            anchors.bottom: parent.top
            text: L10n.t.sMotivoDeCancelacion
            font: BrixoTheme.labelSmall
            color: BrixoTheme.onSurfaceVariant
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(false)
        },
        BrixoDeleteButton {
            objectName: "confirmCancel"
            text: L10n.t.sCancelarComanda
            onActivated: {
                if (!root.confirm(reason.text))
                    return
                tracker.reset()
                root.finish(true)
            }
        }
    ]
}
