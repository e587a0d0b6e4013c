import QtQuick
import QtQuick.Layouts
import Brixo.Pos
import Brixo.Theme

// The wide layout's column of the shown cart: header, lines and footer, at most 400 wide. Every change goes
// to the scope's cart notifier; paying and printing the pre-sale are left to the screen.
Rectangle {
    id: root

    // The application scope (App): cart, activeCartComandas, signIn, currencies, repositories.
    required property var scope
    // The panel's view of the shown cart, for the screen's own reads.
    readonly property CartPanelModel panel: panelModel
    // The total Pay stands for: the shown cart's grand total.
    readonly property real total: panelModel.grandTotal

    // Pay on a cart with lines: the screen opens the payment dialog for `total`.
    signal payRequested()
    // Print pre-sale (offered to admins, managers and cashiers only).
    signal printPreSaleRequested()

    implicitWidth: 400
    Layout.maximumWidth: 400
    color: BrixoTheme.surface

    CartPanelModel {
        id: panelModel
        cart: root.scope ? root.scope.cart : null
        comandas: root.scope ? root.scope.activeCartComandas : null
        session: root.scope ? root.scope.signIn : null
        currencies: root.scope ? root.scope.currencies : null
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CartHeader {
            Layout.fillWidth: true
            panel: panelModel
            repositories: root.scope ? root.scope.repositories : null
        }
        CartProductsList {
            Layout.fillWidth: true
            Layout.fillHeight: true
            panel: panelModel
        }
        CartFooter {
            Layout.fillWidth: true
            panel: panelModel
            onPayRequested: root.payRequested()
            onPrintPreSaleRequested: root.printPreSaleRequested()
        }
    }
}
