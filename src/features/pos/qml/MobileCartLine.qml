import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Pos
import Brixo.Theme

// One line of the cart sheet: picture, name, unit price times quantity, the line's amount with remove and
// add, then its send strategy and note. A delegate of the panel's lines model.
Rectangle {
    id: root

    required property CartPanelModel panel
    required property int index
    required property string productId
    required property string name
    required property url imageSource
    required property real unitPrice
    required property int quantity
    required property real lineSubtotal
    required property string notes
    required property var strategyLine
    required property bool locked

    implicitHeight: column.implicitHeight + 16
    color: "transparent"


    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        anchors.topMargin: 8
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            CartLinePicture {
                source: root.imageSource
                placeholderIcon: "image"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "sheetLineName"
                    Layout.fillWidth: true
                    text: root.name
                    font: BrixoTheme.titleMedium
                    color: BrixoTheme.onSurface
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                RowLayout {
                    spacing: 0
                    CurrencyText {
                        amount: root.unitPrice
                        showCode: true
                        font: BrixoTheme.bodyMedium
                        color: BrixoTheme.onSurfaceVariant
                    }
                    Label {
                        objectName: "sheetLineQuantity"
                        text: L10n.t.sXArg0(root.quantity)
                        font: BrixoTheme.bodyMedium
                        color: BrixoTheme.onSurfaceVariant
                    }
                }
            }
            CurrencyText {
                objectName: "sheetLineAmount"
                amount: root.lineSubtotal
                font: BrixoTheme.titleMedium
            }
            ToolButton {
                objectName: "sheetLineRemove"
                ToolTip.visible: hovered
                ToolTip.text: L10n.t.sQuitarDelCarrito
                Accessible.name: ToolTip.text
                onClicked: root.panel.removeProduct(root.productId)
                contentItem: NamedIcon { name: "remove_circle_outline"; size: 22; color: BrixoTheme.error }
            }
            ToolButton {
                objectName: "sheetLineAdd"
                ToolTip.visible: hovered
                ToolTip.text: L10n.t.sAgregarAlCarrito
                Accessible.name: ToolTip.text
                // Always asks: the reservation decides whether another unit exists.
                onClicked: root.panel.addProduct(root.productId)
                contentItem: NamedIcon { name: "add_circle_outline"; size: 22; color: BrixoTheme.primary }
            }
        }

        CartLineControls {
            Layout.fillWidth: true
            panel: root.panel
            productId: root.productId
            notes: root.notes
            strategyLine: root.strategyLine
            locked: root.locked
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        x: 16
        width: parent.width - 32
        height: 1
        visible: root.index < root.panel.lineCount - 1
        color: BrixoTheme.outlineVariant
    }
}
