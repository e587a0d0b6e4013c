import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// "#" and an identifier with a copy button; the copy leaves out the "#".
RowLayout {
    id: root

    property string identifier: ""

    signal copied()

    spacing: 4

    Text {
        Layout.fillWidth: true
        text: "#" + root.identifier
        font: BrixoTheme.bodyMedium
        color: BrixoTheme.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    ToolButton {
        padding: 2
        ToolTip.visible: hovered
        ToolTip.text: L10n.t.commonCopyId
        Accessible.name: ToolTip.text
        onClicked: {
            Clipboard.setText(root.identifier)
            root.copied()
        }
        contentItem: NamedIcon { name: "content_copy"; size: 14; color: BrixoTheme.onSurfaceVariant }
        background: Rectangle { radius: 4; color: parent.hovered ? Qt.alpha(BrixoTheme.onSurface, 0.08) : "transparent" }
    }
}
