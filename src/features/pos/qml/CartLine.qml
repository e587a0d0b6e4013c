import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Pos
import Brixo.Theme

// One line of the shown cart: picture and name, unit price and quantity stepper, send strategy, note and the
// line's amounts. A delegate of the panel's lines model.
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
    required property string discountType
    required property real discountAmount
    required property real lineTotal
    required property string notes
    required property var strategyLine
    required property bool locked

    implicitHeight: column.implicitHeight + 24
    color: index % 2 === 1 ? Qt.alpha(BrixoTheme.primary, 0.04) : "transparent"


    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            CartLinePicture {
                side: 44
                source: root.imageSource
                placeholderIcon: "shopping_bag"
            }
            Label {
                objectName: "lineName"
                Layout.fillWidth: true
                text: root.name
                font: BrixoTheme.titleMedium
                color: BrixoTheme.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    text: L10n.t.sPrecioUnitario2
                    font: BrixoTheme.labelSmall
                    color: BrixoTheme.onSurfaceVariant
                }
                CurrencyText {
                    amount: root.unitPrice
                    showCode: true
                    font: BrixoTheme.bodyMedium
                }
            }
            ToolButton {
                objectName: "lineMinus"
                Accessible.name: L10n.t.commonDecrement
                onClicked: root.panel.removeProduct(root.productId)
                contentItem: NamedIcon { name: "remove_circle_outline"; size: 22; color: BrixoTheme.primary }
            }
            Label {
                objectName: "lineQuantity"
                Layout.minimumWidth: 24
                horizontalAlignment: Text.AlignHCenter
                text: root.quantity
                font: BrixoTheme.titleMedium
                color: BrixoTheme.onSurface
            }
            ToolButton {
                objectName: "linePlus"
                Accessible.name: L10n.t.commonIncrement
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

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: amounts.implicitHeight + 16
            radius: 8
            color: BrixoTheme.surfaceContainer

            GridLayout {
                id: amounts
                anchors.fill: parent
                anchors.margins: 8
                columns: 2
                rowSpacing: 2

                Label { text: L10n.t.sSubtotal; font: BrixoTheme.bodyMedium; color: BrixoTheme.onSurface; Layout.fillWidth: true }
                CurrencyText { objectName: "lineSubtotal"; amount: root.lineSubtotal; font: BrixoTheme.bodyMedium }

                Label {
                    visible: root.discountAmount > 0
                    Layout.fillWidth: true
                    text: L10n.t.sDescuentoArg0(root.discountType === "fixed" ? L10n.t.sMontoFijo : L10n.t.sPorcentaje)
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.error
                }
                CurrencyText {
                    visible: root.discountAmount > 0
                    amount: root.discountAmount
                    prefix: "-"
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.error
                }

                Label {
                    visible: root.discountAmount > 0
                    Layout.fillWidth: true
                    text: L10n.t.sTotal
                    font.weight: Font.DemiBold
                    color: BrixoTheme.onSurface
                }
                CurrencyText {
                    visible: root.discountAmount > 0
                    amount: root.lineTotal
                    font.weight: Font.DemiBold
                }
            }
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
