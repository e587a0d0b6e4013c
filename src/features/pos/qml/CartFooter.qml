import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Pos
import Brixo.Theme

// The shown cart's totals (subtotal and discount when there is one, one row per active tax, the total to
// pay) and its buttons. Until the currency list is there it shows nothing to press.
Rectangle {
    id: root

    required property CartPanelModel panel
    readonly property bool ready: panel.currencyStatus === CartPanelModel.CurrenciesReady
    readonly property bool hasLines: panel.lineCount > 0

    signal payRequested()
    signal printPreSaleRequested()

    implicitHeight: ready ? content.implicitHeight + 24 : 120
    color: BrixoTheme.surfaceContainerLow

    BusyIndicator {
        objectName: "footerLoading"
        anchors.centerIn: parent
        visible: root.panel.currencyStatus === CartPanelModel.CurrenciesLoading
        running: visible
    }

    ErrorState {
        objectName: "footerError"
        anchors.fill: parent
        clip: true
        visible: root.panel.currencyStatus === CartPanelModel.CurrenciesFailed
        title: L10n.t.sErrorCargandoMonedas
        message: L10n.t.sNoSePudieronCargarLasMonedas
    }

    ColumnLayout {
        id: content
        visible: root.ready
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 12

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: totals.implicitHeight + 24
            radius: 12
            color: BrixoTheme.surfaceContainer

            ColumnLayout {
                id: totals
                anchors.fill: parent
                anchors.margins: 12
                spacing: 6

                RowLayout {
                    visible: root.panel.totalDiscount > 0
                    Label { Layout.fillWidth: true; text: L10n.t.sSubtotal; color: BrixoTheme.onSurface }
                    CurrencyText { objectName: "cartSubtotal"; amount: root.panel.subtotal }
                }
                RowLayout {
                    visible: root.panel.totalDiscount > 0
                    Label { Layout.fillWidth: true; text: L10n.t.sDescuento; color: BrixoTheme.error }
                    CurrencyText {
                        objectName: "cartDiscount"
                        amount: root.panel.totalDiscount
                        prefix: "-"
                        color: BrixoTheme.error
                    }
                }
                Rectangle {
                    visible: root.panel.totalDiscount > 0
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: BrixoTheme.outlineVariant
                }

                Repeater {
                    model: root.panel.taxRows
                    delegate: RowLayout {
                        id: taxRow
                        required property var modelData
                        Layout.fillWidth: true
                        Label {
                            objectName: "taxLabel"
                            Layout.fillWidth: true
                            text: PosRules.taxLabel(taxRow.modelData.name, taxRow.modelData.rate)
                            color: BrixoTheme.onSurface
                        }
                        CurrencyText { objectName: "taxAmount"; amount: taxRow.modelData.amount }
                    }
                }
                Rectangle {
                    visible: root.panel.taxRows.length > 0
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: BrixoTheme.outlineVariant
                }

                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            text: L10n.t.sTotalAPagar
                            font.pixelSize: 11
                            font.letterSpacing: 1.2
                            font.capitalization: Font.AllUppercase
                            color: BrixoTheme.onSurfaceVariant
                        }
                        CurrencyText {
                            objectName: "grandTotal"
                            Layout.fillWidth: true
                            amount: root.panel.grandTotal
                            showCode: true
                            hint: true
                            font: BrixoTheme.headlineMedium
                            color: BrixoTheme.primary
                        }
                    }
                    NamedIcon { name: "payments"; size: 32; color: BrixoTheme.primary }
                }
            }
        }

        // The row sits in an item of no implicit width: the buttons' widths follow the row's, and a row
        // whose implicit width followed them would make the layout polish for ever.
        Item {
            Layout.fillWidth: true
            implicitHeight: buttons.height

            Row {
                id: buttons
                // Pay is twice as wide as each other button.
                readonly property real unit: (width - spacing * (printPreSale.visible ? 2 : 1))
                                             / (printPreSale.visible ? 4 : 3)
                width: parent.width
                spacing: 8

                BrixoButton {
                    objectName: "emptyCartButton"
                    width: buttons.unit
                    variant: BrixoButton.Outline
                    iconName: "delete"
                    enabled: root.hasLines
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.t.sVaciarCarrito
                    Accessible.name: ToolTip.text
                    onActivated: confirm.open()
                }
                BrixoButton {
                    id: printPreSale
                    objectName: "printPreSaleButton"
                    width: buttons.unit
                    visible: root.panel.canPrintPreSale
                    variant: BrixoButton.Outline
                    iconName: "print"
                    enabled: root.hasLines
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
                    hasAction: root.hasLines
                    onActivated: root.payRequested()
                }
            }
        }
    }

    BinaryDialog {
        id: confirm
        objectName: "emptyCartDialog"
        title: L10n.t.sVaciarCarrito
        message: L10n.t.sEstasSeguroDeVaciarElCarritoSeEliminaran
        destructive: true
        positiveButton: L10n.t.sVaciar
        negativeButton: L10n.t.commonCancel
        onNegative: close()
        onPositive: {
            close()
            root.panel.clearCart()
        }
    }
}
