import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A key figure: an icon and caption, the value under them shrunk (never grown) to fit, and an optional
// chart.
BrixoContainer {
    id: root

    required property string title
    required property string value
    required property string icon
    // Drawn instead of the icon.
    property Component iconWidget: null
    // The icon's colour; when unset the primary container colour, which the dark theme's card hides (1.5:1),
    // so there the primary colour.
    property color color: "transparent"
    property Component chart: null
    property string infoText: ""
    // A number shown as a currency amount instead of value; undefined shows value.
    property var amount: undefined
    property string currencySymbol: "$"

    readonly property color accent: root.color.a > 0 ? root.color
                                    : BrixoTheme.dark ? BrixoTheme.primary : BrixoTheme.primaryContainer
    readonly property bool hasAmount: root.amount !== undefined && root.amount !== null

    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Loader {
                active: root.iconWidget !== null
                visible: active
                sourceComponent: root.iconWidget
            }
            NamedIcon {
                objectName: "kpiIcon"
                visible: root.iconWidget === null
                name: root.icon
                size: 24
                color: root.accent
            }
            Text {
                objectName: "kpiTitle"
                Layout.fillWidth: true
                text: root.title
                elide: Text.ElideRight
                font: BrixoTheme.labelMedium
                color: BrixoTheme.onSurfaceVariant
            }
            InfoIcon {
                visible: root.infoText !== ""
                title: root.title
                message: root.infoText
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.topMargin: 12
            implicitHeight: root.hasAmount ? amountText.implicitHeight : valueText.implicitHeight
            Text {
                id: valueText
                objectName: "kpiValue"
                visible: !root.hasAmount
                width: parent.width
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                text: root.value
                font.family: BrixoTheme.fontFamily
                font.pixelSize: BrixoTheme.headlineMedium.pixelSize
                font.weight: Font.Bold
                color: BrixoTheme.onSurface
            }
            CurrencyText {
                id: amountText
                visible: root.hasAmount
                amount: root.hasAmount ? root.amount : 0
                prefix: root.currencySymbol
                hint: true
                fit: true
                width: parent.width
                font.pixelSize: BrixoTheme.headlineMedium.pixelSize
                font.weight: Font.Bold
            }
        }

        Loader {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.preferredHeight: root.width >= 200 ? 240 : 180
            active: root.chart !== null
            visible: active
            sourceComponent: root.chart
        }
    }
}
