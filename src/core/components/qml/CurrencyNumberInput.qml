import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.Forms
import Brixo.L10n
import Brixo.Theme

// A number field of an editor. With showCurrency it shows the base currency's symbol as prefix and, while
// another currency exists, a button that shows the amount in every currency.
BrixoNumberInput {
    id: root

    property bool showCurrency: false
    // prefix, exchange: what the price fields show, from the editor's services.
    property string currencyPrefix: ""
    property bool showsExchange: false
    // The button then does nothing unless the amount is above 0, as the fixed-expense form wants.
    property bool exchangeNeedsAmount: false
    readonly property real amount: root.control && root.control.value !== undefined && root.control.value !== null
                                   ? Number(root.control.value) : 0

    prefix: showCurrency ? currencyPrefix : ""

    ToolButton {
        objectName: "exchangeButton"
        visible: root.showCurrency && root.showsExchange
        focusPolicy: Qt.NoFocus
        ToolTip.visible: hovered
        ToolTip.text: L10n.t.sVerEquivalenciasEnOtrasMonedas
        Accessible.name: ToolTip.text
        onClicked: {
            if (!root.exchangeNeedsAmount || root.amount > 0)
                popup.showFor(root.field, root.amount)
        }
        contentItem: NamedIcon { name: "currency_exchange"; size: 20; color: BrixoTheme.primary }
    }

    CurrencyPopup { id: popup }
}
