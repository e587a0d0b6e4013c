import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Pos
import Brixo.Theme

// The body of the payment dialog in its four states: loading, failed, invalid rate and the form.
ColumnLayout {
    id: root

    property alias total: payment.total
    property alias currencySource: payment.currencySource
    property alias repositories: payment.repositories
    property DirtyTracker tracker: null
    readonly property alias payment: payment

    readonly property color changeColor: BrixoTheme.dark ? "#81C784" : "#2E7D32"

    signal confirmed(var payment)

    spacing: 16

    PaymentDialogModel {
        id: payment
        onChosenByHand: if (root.tracker) root.tracker.mark()
        onConfirmed: values => root.confirmed(values)
        // The exact-amount button writes the field too.
        onAmountTextChanged: if (amountField.text !== payment.amountText) amountField.text = payment.amountText
    }

    Component.onCompleted: if (tracker) tracker.watch([amountField, evidenceField])

    BusyIndicator {
        objectName: "paymentLoading"
        Layout.alignment: Qt.AlignHCenter
        visible: payment.state === PaymentDialogModel.Loading
        running: visible
    }

    Label {
        objectName: "paymentError"
        Layout.fillWidth: true
        visible: payment.state === PaymentDialogModel.Failed
        text: L10n.t.sErrorErr(payment.errorText)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Label {
        objectName: "paymentInvalidRate"
        Layout.fillWidth: true
        visible: payment.state === PaymentDialogModel.InvalidRate
        text: L10n.t.sLaTasaDeCambioDeLaMonedaSeleccionada
        color: BrixoTheme.error
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: payment.state === PaymentDialogModel.Form
        spacing: 16

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: totalColumn.implicitHeight + 24
            radius: 12
            color: BrixoTheme.surfaceContainer

            ColumnLayout {
                id: totalColumn
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    Label { text: L10n.t.sTotalAPagar2; font.weight: Font.DemiBold }
                    CurrencyText {
                        objectName: "paymentTotal"
                        Layout.fillWidth: true
                        amount: payment.total
                        showCode: true
                        hint: true
                        fit: true
                        maximumLineCount: 1
                        font.pixelSize: 22
                        font.weight: Font.Bold
                        color: BrixoTheme.primary
                    }
                }
                Label {
                    visible: payment.hasOtherCurrencies
                    text: L10n.t.sEquivalenteEnOtrasMonedas
                    font.pixelSize: 12
                    color: BrixoTheme.onSurfaceVariant
                }
                Flow {
                    Layout.fillWidth: true
                    visible: payment.hasOtherCurrencies
                    spacing: 6
                    Repeater {
                        model: payment.totalEquivalents
                        delegate: EquivalentChip {}
                    }
                }
            }
        }

        ComboBox {
            Accessible.name: displayText
            id: methodChoice
            objectName: "paymentMethod"
            Layout.fillWidth: true
            model: payment.methods
            textRole: "label"
            currentIndex: payment.methodIndex
            displayText: currentIndex < 0 ? L10n.t.sMetodoDePago : currentText
            onActivated: index => payment.methodIndex = index
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                width: methodChoice.width
                contentItem: RowLayout {
                    spacing: 12
                    BrixoIcon {
                        code: modelData.iconCode
                        size: 20
                        color: Qt.rgba(((modelData.colorValue >> 16) & 255) / 255,
                                       ((modelData.colorValue >> 8) & 255) / 255, (modelData.colorValue & 255) / 255, 1)
                    }
                    Label { Layout.fillWidth: true; text: modelData.label }
                }
                onClicked: payment.methodIndex = index
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: !payment.requiresEvidence
            spacing: 12

            ComboBox {
                Accessible.name: displayText
                objectName: "paymentCurrency"
                Layout.fillWidth: true
                model: payment.currencies
                textRole: "label"
                currentIndex: payment.currencyIndex
                displayText: currentIndex < 0 ? L10n.t.sMonedaDePagoDelCliente : currentText
                onActivated: index => payment.currencyIndex = index
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                OutlinedField {
                    id: amountField
                    objectName: "paymentAmount"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    label: L10n.t.sMontoPagado
                    placeholderText: L10n.t.sIngreseElMontoRecibido
                    leftPadding: 16 + symbol.implicitWidth
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    hasError: !payment.canConfirm
                    onTextEdited: payment.amountText = text
                    Text {
                        id: symbol
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: payment.currencySymbol === "" ? "" : payment.currencySymbol + " "
                        font: amountField.font
                        color: BrixoTheme.onSurfaceVariant
                    }
                }
                BrixoButton {
                    objectName: "paymentExact"
                    variant: BrixoButton.Outline
                    text: payment.exactAmountLabel
                    onActivated: payment.writeExactAmount()
                }
            }
            Label {
                objectName: "paymentTotalInCurrency"
                Layout.fillWidth: true
                text: L10n.t.sTotalAPagarEnArg0Arg1(payment.currencyCode, payment.totalInCurrencyText)
                font.pixelSize: 12
                color: BrixoTheme.onSurfaceVariant
            }
            Label {
                objectName: "paymentAmountError"
                Layout.fillWidth: true
                visible: !payment.canConfirm
                text: L10n.t.paymentMustCoverTotal
                font.pixelSize: 12
                color: BrixoTheme.error
            }

            Rectangle {
                objectName: "paymentChangeSection"
                Layout.fillWidth: true
                visible: payment.changeShown
                implicitHeight: changeColumn.implicitHeight + 24
                radius: 12
                color: Qt.alpha(root.changeColor, 0.1)

                ColumnLayout {
                    id: changeColumn
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8
                    RowLayout {
                        NamedIcon { name: "currency_exchange"; size: 20; color: root.changeColor }
                        Label { text: L10n.t.sCambioADevolver; font.weight: Font.DemiBold }
                    }
                    CurrencyText {
                        objectName: "paymentChange"
                        Layout.fillWidth: true
                        amount: payment.change
                        prefix: payment.baseCode + ": "
                        font.pixelSize: 20
                        font.weight: Font.Bold
                        color: root.changeColor
                    }
                    Label {
                        visible: payment.hasOtherCurrencies
                        text: L10n.t.sEquivalenteDelCambio
                        font.pixelSize: 12
                        color: BrixoTheme.onSurfaceVariant
                    }
                    Flow {
                        Layout.fillWidth: true
                        visible: payment.hasOtherCurrencies
                        spacing: 6
                        Repeater {
                            model: payment.changeEquivalents
                            delegate: EquivalentChip {}
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: payment.requiresEvidence
            spacing: 4
            OutlinedField {
                id: evidenceField
                objectName: "paymentEvidence"
                Layout.fillWidth: true
                label: L10n.t.sEvidenciaReferencia
                placeholderText: L10n.t.sNumeroDeTransaccionOReferencia
                leftPadding: 44
                hasError: !payment.canConfirm
                onTextEdited: payment.evidenceText = text
                NamedIcon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "receipt"
                    size: 20
                    color: BrixoTheme.onSurfaceVariant
                }
            }
            Label {
                objectName: "paymentEvidenceError"
                visible: !payment.canConfirm
                text: L10n.t.referenceRequired
                font.pixelSize: 12
                color: BrixoTheme.error
            }
        }
    }
}
