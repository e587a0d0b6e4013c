import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A label on the left and its amount on the right; a highlighted row is bold.
RowLayout {
    id: row

    property string label: ""
    property real amount: 0
    property bool highlighted: false

    Text {
        Layout.fillWidth: true
        text: row.label
        font.family: BrixoTheme.fontFamily
        font.pixelSize: 14
        font.weight: row.highlighted ? Font.Bold : Font.Normal
        color: BrixoTheme.onSurface
    }
    CurrencyText {
        amount: row.amount
        prefix: "$ "
        hint: true
        font.pixelSize: 14
        font.weight: row.highlighted ? Font.Bold : Font.Normal
    }
}
