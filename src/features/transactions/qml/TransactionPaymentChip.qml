import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A sale's payment method: its label, icon and colour, else the raw id on the outline colour with a
// generic payment icon.
Rectangle {
    id: root

    property string methodId
    property var methods: []
    readonly property var method: {
        for (let i = 0; i < methods.length; ++i)
            if (methods[i].id === methodId)
                return methods[i]
        return null
    }
    readonly property color tint: method ? method.color : BrixoTheme.outline

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6
    radius: 8
    color: Qt.alpha(tint, 0.15)
    border.width: 0.5
    border.color: Qt.alpha(tint, 0.3)

    RowLayout {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 16)
        spacing: 4
        BrixoIcon {
            visible: root.method !== null
            code: root.method ? root.method.iconCode : 0
            size: 14
            color: root.tint
        }
        NamedIcon {
            visible: root.method === null
            name: "payments"
            size: 14
            color: root.tint
        }
        Text {
            Layout.fillWidth: true
            text: root.method ? root.method.label : root.methodId
            elide: Text.ElideRight
            font.family: BrixoTheme.labelSmall.family
            font.pixelSize: BrixoTheme.labelSmall.pixelSize
            font.weight: Font.DemiBold
            color: root.tint
        }
    }
}
