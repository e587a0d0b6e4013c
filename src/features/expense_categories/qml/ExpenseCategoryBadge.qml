import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.ExpenseCategories
import Brixo.Theme

// The chip of a category name: the category's icon and colour, else those of the name's keywords; a plain
// chip while the categories load.
Rectangle {
    id: root

    property string name
    property var state: null
    readonly property var look: (state ? state.loaded : false, state ? state.error : "",
                                 ExpenseCategoryLooks.of(state, name))
    readonly property color tint: look.plain ? BrixoTheme.onSurfaceVariant : look.color

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: 8
    color: look.plain ? BrixoTheme.surfaceContainerHighest : Qt.alpha(tint, 0.12)
    border.width: 1
    border.color: look.plain ? BrixoTheme.outlineVariant : Qt.alpha(tint, 0.4)

    RowLayout {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 16)
        spacing: 4
        BrixoIcon {
            visible: !root.look.plain
            code: root.look.iconCode
            size: 14
            color: root.tint
        }
        Text {
            Layout.fillWidth: true
            text: root.name
            elide: Text.ElideRight
            font.family: BrixoTheme.labelSmall.family
            font.pixelSize: BrixoTheme.labelSmall.pixelSize
            font.weight: Font.DemiBold
            color: root.tint
        }
    }
}
