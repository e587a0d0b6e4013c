pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Currencies
import Brixo.L10n
import Brixo.Theme

// The currencies: a header with the counts and one card per currency in the stream's order, the base
// currency's code printed on every other card.
Item {
    id: root

    required property var currencies
    required property var repositories
    property SnackbarHost snackbars: null

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }

    CurrenciesListModel {
        id: list
        currencies: root.currencies
        repositories: root.repositories
        onFailed: message => root.showError(message)
        onDeleted: confirmDelete.close()
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: list.loading
        visible: list.loading
    }
    ErrorState {
        anchors.fill: parent
        visible: !list.loading && list.error !== ""
        title: L10n.t.sErrorAlCargarMonedas
        message: list.error
    }
    EmptyState {
        objectName: "currenciesEmpty"
        anchors.fill: parent
        visible: !list.loading && list.error === "" && list.count === 0
        iconName: "currency_exchange"
        title: L10n.t.sNoHayMonedasConfiguradas
        message: L10n.t.sAgregaTuPrimeraMonedaParaEmpezar
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        visible: list.count > 0 && list.error === ""

        RowLayout {
            spacing: 8
            Label {
                objectName: "currenciesCount"
                text: list.countText
                font: BrixoTheme.titleMedium
                color: BrixoTheme.onSurface
            }
            Label {
                objectName: "baseCount"
                text: list.baseCountText
                color: BrixoTheme.primary
            }
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            bottomMargin: 88
            model: list
            delegate: CurrencyCard {
                width: ListView.view.width
                onEditRequested: editor.showEdit(list.currencyAt(index))
                onSetBaseRequested: list.setAsBase(currencyId)
                onDeleteRequested: {
                    confirmDelete.currency = list.currencyAt(index)
                    confirmDelete.open()
                }
            }
        }
    }

    ResponsiveFloatingButton {
        objectName: "newCurrencyButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        label: L10n.t.sNuevaMoneda
        onClicked: editor.showNew()
    }

    CurrencyEditDialog {
        id: editor
        repositories: root.repositories
        onFailed: message => root.showError(message)
    }
    BinaryDialog {
        id: confirmDelete
        property var currency: ({})
        objectName: "deleteCurrencyDialog"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarMoneda
        message: L10n.t.sEliminarArg0LasTransaccionesExistentesMantendranSuMoneda(currency.name ?? "")
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: list.deleteCurrency(currency.id)
    }
}
