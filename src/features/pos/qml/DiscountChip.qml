import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Pos
import Brixo.L10n
import Brixo.Theme

// The header's cart-discount chip: a tap edits the discount, the close button after an active one removes it.
RowLayout {
    id: root

    property color foreground: BrixoTheme.onSurface
    property string typeName: ""
    property real value: 0
    readonly property bool active: typeName !== "" && value > 0

    signal applyDiscount(string typeName, real value)
    signal clearDiscount()

    spacing: 4

    Rectangle {
        objectName: "discountChip"
        implicitWidth: chipRow.implicitWidth + 20
        implicitHeight: 32
        radius: 20
        color: Qt.alpha(root.foreground, root.active ? 0.3 : 0.15)

        RowLayout {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            NamedIcon { name: "discount"; size: 16; color: root.foreground }
            Label {
                objectName: "discountChipLabel"
                text: PosRules.discountChipText(root.active, root.typeName, root.value)
                color: root.foreground
                font.weight: Font.DemiBold
            }
        }

        TapHandler { onTapped: dialog.show(root.typeName, root.value) }
        Accessible.role: Accessible.Button
        // The idle chip reads the same word in every language; a screen reader says it in the user's.
        Accessible.name: root.active ? L10n.t.sDescuento + " " + PosRules.discountChipText(root.active, root.typeName,
                                                                                             root.value)
                                     : L10n.t.sDescuento
        Accessible.onPressAction: dialog.show(root.typeName, root.value)
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    ToolButton {
        objectName: "discountClear"
        Accessible.name: L10n.t.sQuitarDescuento
        visible: root.active
        implicitWidth: 28
        implicitHeight: 28
        onClicked: root.clearDiscount()
        contentItem: NamedIcon { name: "close"; size: 16; color: root.foreground }
    }

    DiscountDialog {
        id: dialog
        onApplied: (typeName, value) => root.applyDiscount(typeName, value)
    }
}
