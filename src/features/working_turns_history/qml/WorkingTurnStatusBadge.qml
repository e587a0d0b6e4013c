import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// A turn's status: green "Abierto" with an open padlock, grey "Cerrado" with a closed one.
Rectangle {
    id: root

    property bool isOpen: false
    readonly property color tint: isOpen ? "#2E7D32" : "#757575"

    radius: 8
    color: Qt.alpha(tint, 0.15)
    border.width: 1
    border.color: Qt.alpha(tint, 0.4)
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    // The shown word is the same in every language; a screen reader says it in the user's.
    Accessible.role: Accessible.StaticText
    Accessible.name: isOpen ? L10n.t.sAbierto : L10n.t.sCerrado

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 4
        NamedIcon { name: root.isOpen ? "lock_open" : "lock"; size: 14; color: root.tint }
        Text {
            text: root.isOpen ? "Abierto" : "Cerrado"
            font.family: BrixoTheme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.tint
        }
    }
}
