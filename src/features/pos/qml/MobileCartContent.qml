import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Pos
import Brixo.Theme

// The cart sheet's body: the shown cart's header, lines and footer, or an empty cart that sends the user
// back to the catalogue. Emptying takes no confirmation here; paying and printing are left to the screen.
Item {
    id: root

    // The application scope (App): cart, activeCartComandas, signIn, currencies, repositories.
    required property var scope
    readonly property CartPanelModel panel: panelModel
    // What Pay stands for: the shown cart's grand total.
    readonly property real total: panelModel.grandTotal

    signal payRequested()
    signal printPreSaleRequested()
    // "Continue shopping" on an empty cart: the sheet closes.
    signal closeRequested()

    CartPanelModel {
        id: panelModel
        cart: root.scope ? root.scope.cart : null
        comandas: root.scope ? root.scope.activeCartComandas : null
        session: root.scope ? root.scope.signIn : null
        currencies: root.scope ? root.scope.currencies : null
    }

    ColumnLayout {
        objectName: "sheetEmptyCart"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 320)
        visible: panelModel.lineCount === 0
        spacing: 16

        NamedIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "shopping_cart"
            size: 80
            color: BrixoTheme.outline
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: L10n.t.sCarritoVacio
            font: BrixoTheme.titleLarge
            color: BrixoTheme.onSurfaceVariant
        }
        BrixoButton {
            objectName: "continueShopping"
            Layout.alignment: Qt.AlignHCenter
            variant: BrixoButton.Outline
            iconName: "arrow_back"
            text: L10n.t.sContinuarComprando
            onActivated: root.closeRequested()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: panelModel.lineCount > 0
        spacing: 0

        CartHeader {
            Layout.fillWidth: true
            panel: panelModel
            repositories: root.scope ? root.scope.repositories : null
        }
        ListView {
            id: lines
            objectName: "sheetLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            topMargin: 8
            bottomMargin: 8
            clip: true
            model: panelModel.lines
            ScrollBar.vertical: ScrollBar {}
            delegate: MobileCartLine {
                width: lines.width
                panel: panelModel
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 24
            color: BrixoTheme.surfaceContainerLow

            ColumnLayout {
                id: footer
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 12
                spacing: 12

                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: L10n.t.sTotal
                        font: BrixoTheme.titleMedium
                        color: BrixoTheme.onSurface
                    }
                    CurrencyText {
                        objectName: "sheetGrandTotal"
                        amount: panelModel.grandTotal
                        showCode: true
                        font: BrixoTheme.headlineMedium
                        color: BrixoTheme.primary
                    }
                }
                // The row sits in an item of no implicit width, so the buttons' widths follow the row's.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: buttons.height

                    Row {
                        id: buttons
                        // Pay is twice as wide as each other button.
                        readonly property int others: printPreSale.visible ? 2 : 1
                        readonly property real unit: (width - spacing * others) / (others + 2)
                        width: parent.width
                        spacing: 12

                        BrixoButton {
                            objectName: "emptyCartButton"
                            width: buttons.unit
                            variant: BrixoButton.Outline
                            iconName: "delete"
                            ToolTip.visible: hovered
                            ToolTip.text: L10n.t.sVaciarCarrito
                            Accessible.name: ToolTip.text
                            onActivated: panelModel.clearCart()
                        }
                        BrixoButton {
                            id: printPreSale
                            objectName: "printPreSaleButton"
                            width: buttons.unit
                            visible: panelModel.canPrintPreSale
                            variant: BrixoButton.Outline
                            iconName: "print"
                            ToolTip.visible: hovered
                            ToolTip.text: L10n.t.sImprimirPreVenta
                            Accessible.name: ToolTip.text
                            onActivated: root.printPreSaleRequested()
                        }
                        BrixoPrimaryButton {
                            objectName: "payButton"
                            width: buttons.unit * 2
                            iconName: "payment"
                            text: L10n.t.sPagar
                            onActivated: root.payRequested()
                        }
                    }
                }
            }
        }
    }
}
