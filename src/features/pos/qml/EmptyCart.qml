import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// What the lines' place shows while the cart has none.
ColumnLayout {
    spacing: 16

    NamedIcon {
        Layout.alignment: Qt.AlignHCenter
        name: "shopping_cart"
        size: 50
        color: BrixoTheme.outline
    }
    Label {
        objectName: "emptyCartTitle"
        Layout.alignment: Qt.AlignHCenter
        text: L10n.t.sElCarritoEstaVacio
        color: BrixoTheme.outline
    }
    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: L10n.t.sSeleccionaProductosDelCatalogoParaAgregarlos
        wrapMode: Text.Wrap
        color: BrixoTheme.outline
    }
}
