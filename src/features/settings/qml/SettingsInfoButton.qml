import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// An information button whose help text opens in a dialog.
ToolButton {
    id: root

    required property string helpText

    objectName: "settingsInfoButton"
    ToolTip.visible: hovered
    ToolTip.text: L10n.t.commonInfo
    Accessible.name: ToolTip.text
    contentItem: NamedIcon {
        name: "info"
        size: 20
        color: BrixoTheme.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    onClicked: help.open()

    DialogFrame {
        id: help
        objectName: "settingsHelpDialog"
        parent: Overlay.overlay
        sizeClass: Geometry.Small
        title: L10n.t.commonInfo

        DialogScrollableContent {
            // The frame's body is a column: the width is given, not laid out.
            width: parent.width
            Label {
                width: parent.width
                text: root.helpText
                wrapMode: Text.Wrap
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurface
            }
        }
        actions: [
            BrixoPrimaryButton {
                objectName: "helpUnderstood"
                text: L10n.t.commonUnderstood
                onActivated: help.finish(undefined)
            }
        ]
    }
}
