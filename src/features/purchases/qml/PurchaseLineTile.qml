import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One purchase line: its name, "quantity × " and the unit price under it, the line total at the right and,
// in the form, the remove button.
RowLayout {
    id: root

    // {name, quantityText, unitPrice, total}
    property var line: ({})
    property bool removable: false
    signal removeRequested()

    spacing: 8

    ColumnLayout {
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        spacing: 2
        Text {
            objectName: "purchaseLineName"
            Layout.fillWidth: true
            text: root.line.name ?? ""
            elide: Text.ElideRight
            font: BrixoTheme.bodyLarge
            color: BrixoTheme.onSurface
        }
        RowLayout {
            spacing: 0
            Text {
                objectName: "purchaseLineQuantity"
                text: root.line.quantityText ?? ""
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
            CurrencyText {
                amount: root.line.unitPrice ?? 0
                prefix: "$"
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
        }
    }
    CurrencyText {
        objectName: "purchaseLineTotal"
        amount: root.line.total ?? 0
        prefix: "$"
        font.family: BrixoTheme.bodyLarge.family
        font.pixelSize: BrixoTheme.bodyLarge.pixelSize
        font.bold: true
    }
    ToolButton {
        objectName: "purchaseLineRemove"
        visible: root.removable
        ToolTip.visible: hovered
        ToolTip.text: L10n.t.sQuitarArticulo
        Accessible.name: ToolTip.text
        contentItem: NamedIcon { name: "delete"; size: 20; color: BrixoTheme.error; horizontalAlignment: Text.AlignHCenter }
        onClicked: root.removeRequested()
    }
}
