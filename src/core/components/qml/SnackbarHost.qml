import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.L10n
import Brixo.Theme

// The window's snackbar stack: several at once, each removed after its duration or by its close button.
Item {
    id: root

    enum Variant { Success, Error, Info, Warning }

    function show(message, variant, durationMs) {
        messages.append({ message: message, variant: variant ?? SnackbarHost.Info,
                          duration: durationMs ?? 4000, key: Date.now() + Math.random() })
    }
    function dismiss(key) {
        for (let i = 0; i < messages.count; ++i)
            if (messages.get(i).key === key) {
                messages.remove(i)
                return
            }
    }

    anchors.fill: parent
    z: 1000
    // Only the snackbars are its own: over a modal dialog the window's overlay hands the wheel only to the
    // dialog's items, and an item covering the window would take every wheel step from the dialog's body.
    containmentMask: snackbars

    ListModel { id: messages }

    // The window's shared tooltip (the one every ToolTip.text uses) keeps clear of the shown snackbars: one
    // of a button near the bottom edge opens above them instead of across them.
    readonly property ToolTip sharedToolTip: ToolTip.toolTip
    Binding {
        target: root.sharedToolTip
        property: "bottomMargin"
        value: root.height - snackbars.y + 8
        when: messages.count > 0 && root.sharedToolTip !== null
    }
    // A control that a dialog opens over never hears the pointer leave, so its tip stayed on screen over the
    // dialog: the shared tooltip closes whenever the keyboard focus moves (a click, a dialog opening).
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            if (root.sharedToolTip !== null)
                root.sharedToolTip.close()
        }
    }

    Column {
        id: snackbars
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 8

        Repeater {
            model: messages

            delegate: Rectangle {
                id: bar

                required property string message
                required property int variant
                required property int duration
                required property real key
                readonly property var look: [
                    { fill: "#2E7D32", icon: "check_circle" }, { fill: BrixoTheme.error, icon: "error_outline" },
                    { fill: BrixoTheme.inverseSurface, icon: "info" }, { fill: "#ED6C02", icon: "warning" }][variant]

                width: Math.min(root.width - 32, 480)
                height: row.implicitHeight + 24
                radius: 8
                color: look.fill
                Accessible.role: Accessible.AlertMessage
                Accessible.name: message

                Timer {
                    running: true
                    interval: bar.duration
                    onTriggered: root.dismiss(bar.key)
                }

                RowLayout {
                    id: row
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 4
                    spacing: 12

                    NamedIcon { name: bar.look.icon; size: 20; color: BrixoTheme.onInverseSurface }
                    Text {
                        Layout.fillWidth: true
                        text: bar.message
                        wrapMode: Text.Wrap
                        font: BrixoTheme.bodyMedium
                        color: BrixoTheme.onInverseSurface
                    }
                    ToolButton {
                        onClicked: root.dismiss(bar.key)
                        Accessible.name: L10n.t.commonClose
                        contentItem: NamedIcon { name: "close"; size: 18; color: BrixoTheme.onInverseSurface }
                    }
                }
            }
        }
    }
}
