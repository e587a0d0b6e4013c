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

    prefix: showCurrency ? currencyPrefix : ""

    ToolButton {
        objectName: "exchangeButton"
        visible: root.showCurrency && root.showsExchange
        focusPolicy: Qt.NoFocus
        ToolTip.visible: hovered
        ToolTip.text: L10n.t.sVerEquivalenciasEnOtrasMonedas
        Accessible.name: ToolTip.text
        onClicked: popup.showFor(root.field, root.control && root.control.value !== undefined
                                             && root.control.value !== null ? Number(root.control.value) : 0)
        contentItem: NamedIcon { name: "currency_exchange"; size: 20; color: BrixoTheme.primary }
    }

    CurrencyPopup { id: popup }
}
