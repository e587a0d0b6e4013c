import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Pos
import Brixo.Theme

// Edits the cart discount: percentage or fixed amount, the filtered value field and the quick percentages.
// Apply hands on a value above 0; 0 closes without change.
ResponsiveDialog {
    id: root

    readonly property alias editor: editor

    signal applied(string typeName, real value)

    function show(typeName, value) {
        editor.start(typeName, value)
        field.text = editor.text
        tracker.reset()
        open()
    }

    objectName: "discountDialog"
    parent: Overlay.overlay
    sizeClass: Geometry.Small
    title: L10n.t.sDescuento
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker {
        id: tracker
        Component.onCompleted: watch([field])
    }
    DiscountEditor {
        id: editor
        onTextChanged: if (field.text !== editor.text) field.text = editor.text
        onApplied: (typeName, value) => root.applied(typeName, value)
    }

    ColumnLayout {
        width: parent.width
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                model: [{ type: "percentage", label: L10n.t.sPorcentaje, icon: "percent" },
                        { type: "fixed", label: L10n.t.sMonto, icon: "attach_money" }]
                delegate: AbstractButton {
                    id: segment
                    required property var modelData
                    readonly property bool selected: editor.typeName === modelData.type
                    objectName: "discountSegment_" + modelData.type
                    Accessible.name: modelData.label
                    Accessible.checked: selected
                    Layout.fillWidth: true
                    implicitHeight: 40
                    onClicked: {
                        tracker.mark()
                        editor.chooseType(modelData.type)
                    }
                    background: Rectangle {
                        radius: 8
                        color: segment.selected ? BrixoTheme.primary : "transparent"
                        border.width: 1
                        border.color: BrixoTheme.outline
                    }
                    contentItem: RowLayout {
                        spacing: 6
                        Item { Layout.fillWidth: true }
                        NamedIcon {
                            name: segment.modelData.icon
                            size: 18
                            color: segment.selected ? BrixoTheme.onPrimary : BrixoTheme.onSurface
                        }
                        Label {
                            text: segment.modelData.label
                            color: segment.selected ? BrixoTheme.onPrimary : BrixoTheme.onSurface
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            OutlinedField {
                id: field
                objectName: "discountValue"
                Layout.fillWidth: true
                label: editor.fieldLabel
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                hasError: editor.overLimit
                onTextEdited: editor.text = text
            }
            Label {
                objectName: "discountOverLimit"
                visible: editor.overLimit
                text: L10n.t.sElDescuentoNoPuedeExceder100
                font.pixelSize: 12
                color: BrixoTheme.error
            }
        }

        Flow {
            Layout.fillWidth: true
            visible: editor.tiles.length > 0
            spacing: 8
            Repeater {
                model: editor.tiles
                delegate: AbstractButton {
                    id: tile
                    required property var modelData
                    objectName: "discountTile_" + modelData.value
                    Accessible.name: modelData.label
                    width: 56
                    height: 36
                    onClicked: editor.chooseTile(modelData.value)
                    background: Rectangle {
                        radius: 8
                        color: tile.modelData.selected ? BrixoTheme.primary : BrixoTheme.surfaceContainerHighest
                    }
                    contentItem: Label {
                        text: tile.modelData.label
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: tile.modelData.selected ? BrixoTheme.onPrimary : BrixoTheme.onSurface
                    }
                }
            }
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "discountApply"
            enabled: editor.applyEnabled
            text: L10n.t.sAplicar
            onActivated: {
                editor.apply()
                tracker.reset()
                root.finish(true)
            }
        }
    ]
}
