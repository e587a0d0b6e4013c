pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Forms
import Brixo.L10n
import Brixo.Theme
import Brixo.Products

// The recipe of the product editor: pick ingredients from a search, type how much one unit uses, remove lines.
ColumnLayout {
    id: root

    required property ProductEditor editor
    readonly property bool wide: width >= 600

    spacing: 16

    SectionLabel {
        Layout.fillWidth: true
        iconName: "local_cafe"
        text: L10n.t.productIngredients
    }

    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: root.editor.ingredientsLoading
        running: visible
    }

    BrixoContainer {
        Layout.fillWidth: true
        visible: !root.editor.ingredientsLoading
        implicitHeight: search.implicitHeight + 32

        InventoryItemSearchField {
            id: search
            objectName: "ingredientSearch"
            anchors.fill: parent
            anchors.margins: 16
            model: root.editor.ingredientChoices
            label: L10n.t.sBuscarIngrediente
            hint: L10n.t.sEscribeParaBuscar
            onSelected: row => root.editor.pickIngredient(row)
        }
    }

    BrixoOutlinerContainer {
        Layout.fillWidth: true
        // The lines follow the box's width, so the box's own width must not follow them.
        implicitWidth: 320
        implicitHeight: Math.max(lines.implicitHeight + 16, 120)

        EmptyInfo {
            anchors.centerIn: parent
            visible: root.editor.recipeLines.length === 0
            iconName: "local_cafe"
            text: L10n.t.productNoIngredients
        }

        ColumnLayout {
            id: lines
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            spacing: 8

            Repeater {
                model: root.editor.recipeLines

                delegate: GridLayout {
                    id: line

                    required property int index
                    required property var modelData

                    objectName: "recipeLine"
                    Layout.fillWidth: true
                    columns: root.wide ? 3 : 2
                    columnSpacing: 16
                    rowSpacing: 8

                    Text {
                        Layout.columnSpan: root.wide ? 1 : 2
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: line.modelData.name
                        font.family: BrixoTheme.fontFamily
                        font.bold: true
                        color: BrixoTheme.onSurface
                        elide: Text.ElideRight
                    }
                    BrixoNumberInput {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 2
                        label: L10n.t.sCantidad
                        control: line.modelData.quantity

                        Text {
                            text: line.modelData.unit
                            font.family: BrixoTheme.fontFamily
                            font.bold: true
                            color: BrixoTheme.onSurfaceVariant
                        }
                    }
                    ToolButton {
                        objectName: "removeLine"
                        onClicked: root.editor.removeLine(line.index)
                        contentItem: NamedIcon { name: "delete_outline"; size: 22; color: BrixoTheme.error }
                    }
                }
            }
        }
    }
}
