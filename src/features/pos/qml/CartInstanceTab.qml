import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One cart's tab: its name, the active cart's colours and, when it may go, a delete icon.
Rectangle {
    id: root
    Accessible.role: Accessible.PageTab
    Accessible.name: name
    Accessible.selected: active

    property string name: ""
    property bool active: false
    property bool deletable: false

    signal selected()
    signal deleteRequested()

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 36
    radius: 8
    color: active ? BrixoTheme.primaryContainer : BrixoTheme.surfaceContainerLow
    border.width: active ? 0 : 1
    border.color: BrixoTheme.outlineVariant
    scale: tap.pressed ? 0.8 : 1

    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Label {
            text: root.name
            color: root.active ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurface
            font.weight: root.active ? Font.DemiBold : Font.Normal
        }
        ToolButton {
            objectName: "tabDelete"
            visible: root.deletable
            implicitWidth: 24
            implicitHeight: 24
            padding: 0
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.sEliminarInstancia
            Accessible.name: ToolTip.text
            onClicked: root.deleteRequested()
            contentItem: NamedIcon {
                name: "close"
                size: 16
                color: root.active ? BrixoTheme.onPrimaryContainer : BrixoTheme.error
            }
        }
    }

    TapHandler {
        id: tap
        onTapped: root.selected()
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
