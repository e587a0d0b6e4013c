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
// Inside a scroll area, a line far from what the area shows is an empty slot of a line's height until it is
// scrolled near, and stays built from then on: a long recipe below the fold costs the opening nothing.
ColumnLayout {
    id: root

    required property ProductEditor editor
    // The part of this editor that an enclosing scroll area shows, in the editor's own coordinates. A
    // negative height: no scroll area, every line is built.
    property real visibleTop: 0
    property real visibleHeight: -1
    readonly property bool wide: width >= 600
    // How far beyond the shown part lines are built ahead of the scrolling.
    readonly property real lookAhead: visibleHeight / 2
    // The first line showing no error is always built: its height is the height of every waiting line.
    readonly property int measuredLine: editor.recipeLines.findIndex(line => !showsError(line.quantity))
    property real lineHeight: 0

    function showsError(control) {
        return control.touched && control.firstError !== ""
    }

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

    // Each opening of the editor starts with an empty search.
    Connections {
        target: root.editor
        function onFormChanged() {
            search.text = ""
            root.editor.ingredientChoices.query = ""
        }
    }

    BrixoContainer {
        objectName: "ingredientSearchCard"
        Layout.fillWidth: true
        visible: !root.editor.ingredientsLoading
        implicitHeight: search.implicitHeight + 32

        // The card already keeps its content 16 pixels inside its border.
        InventoryItemSearchField {
            id: search
            objectName: "ingredientSearch"
            anchors.fill: parent
            model: root.editor.ingredientChoices
            label: L10n.t.sBuscarIngrediente
            hint: L10n.t.sEscribeParaBuscar
            onSelected: row => root.editor.pickIngredient(row)
        }
    }

    BrixoOutlinerContainer {
        id: box

        Layout.fillWidth: true
        // The lines follow the box's width, so the box's own width must not follow them.
        implicitWidth: 320
        // The box's own padding of 20 and the lines' margins of 8, on both sides.
        implicitHeight: Math.max(lines.implicitHeight + 56, 120)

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

                delegate: Item {
                    id: slot

                    required property int index
                    required property var modelData
                    // Lines sit inside the box's padding.
                    readonly property real lineTop: box.y + lines.parent.y + lines.y + y
                    readonly property bool near: root.visibleHeight < 0
                                                 || (lineTop + height > root.visibleTop - root.lookAhead
                                                     && lineTop < root.visibleTop + root.visibleHeight + root.lookAhead)
                    readonly property bool measures: index === root.measuredLine
                    // A line with an error is taller than the others: it never waits.
                    readonly property bool wanted: near || measures || root.showsError(modelData.quantity)
                    property Item line: null

                    // Once built, a line stays.
                    function build() {
                        if (wanted && !line)
                            line = lineComponent.createObject(slot, { index: slot.index, modelData: slot.modelData })
                    }

                    Layout.fillWidth: true
                    Layout.preferredHeight: line ? line.implicitHeight : root.lineHeight
                    onWantedChanged: build()
                    Component.onCompleted: build()

                    Binding {
                        target: root
                        property: "lineHeight"
                        value: slot.line ? slot.line.implicitHeight : 0
                        when: slot.measures && slot.line !== null
                        restoreMode: Binding.RestoreNone
                    }
                }
            }
        }
    }

    // One recipe line, made into its slot when the slot is near the shown part.
    Component {
        id: lineComponent

        GridLayout {
            id: line

            required property int index
            required property var modelData

            objectName: "recipeLine"
            width: parent ? parent.width : 0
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
                objectName: "recipeQuantityField"
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                // A gram of a kilogram: recipes measure in thousandths of their unit.
                decimals: 3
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
                Accessible.name: L10n.t.commonDelete
                onClicked: root.editor.removeLine(line.index)
                contentItem: NamedIcon { name: "delete_outline"; size: 22; color: BrixoTheme.error }
            }
        }
    }
}
