import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The icon field: a search over the payment brands and the icon catalogue, and a grid of the matches.
ColumnLayout {
    id: root

    property double iconCode: 0
    property color pickerColor: BrixoTheme.primary
    property real gridHeight: 200
    property string query: ""
    readonly property var cells: Icons.pickerCells(query)

    signal changed(double code)

    spacing: 8

    Text { text: L10n.t.commonIcon; font: BrixoTheme.labelLarge; color: BrixoTheme.onSurface }

    OutlinedField {
        id: search
        Layout.fillWidth: true
        topPadding: 8
        bottomPadding: 8
        leftPadding: 40
        rightPadding: text !== "" ? 40 : 16
        label: L10n.t.commonSearchIcon
        onTextChanged: root.query = text.toLowerCase()
        NamedIcon {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: BrixoTheme.onSurfaceVariant
        }
        ToolButton {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: search.text !== ""
            contentItem: NamedIcon { name: "clear"; size: 18; horizontalAlignment: Text.AlignHCenter }
            onClicked: search.clear()
            Accessible.name: L10n.t.commonClearSearch
        }
    }

    Item {
        Layout.fillWidth: true
        implicitHeight: root.gridHeight

        Text {
            anchors.centerIn: parent
            visible: root.cells.length === 0
            text: L10n.t.commonNoResults
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
        }

        GridView {
            id: grid
            objectName: "iconGrid"
            anchors.fill: parent
            clip: true
            model: root.cells
            // Cells at most 40 wide, 4 apart, as many per line as fit.
            readonly property int perLine: Math.max(1, Math.ceil((width + 4) / 44))
            cellWidth: width / perLine
            cellHeight: cellWidth
            delegate: Item {
                id: cell
                required property var modelData
                readonly property bool selected: modelData.code === root.iconCode
                width: grid.cellWidth
                height: grid.cellHeight
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: 8
                    color: cell.selected ? Qt.alpha(root.pickerColor, 0.2) : "transparent"
                    border.width: cell.selected ? 2 : 1
                    border.color: cell.selected ? root.pickerColor : BrixoTheme.outlineVariant
                    BrixoIcon {
                        anchors.centerIn: parent
                        code: cell.modelData.code
                        size: 20
                        color: cell.selected ? root.pickerColor : BrixoTheme.onSurface
                    }
                    HoverHandler { id: cellHover }
                    ToolTip.visible: cellHover.hovered
                    ToolTip.text: cell.modelData.name
                    TapHandler { onTapped: root.changed(cell.modelData.code) }
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: cell.modelData.name
                    Accessible.checked: cell.selected
                    Accessible.onPressAction: root.changed(cell.modelData.code)
                }
            }
        }
    }
}
