import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// An amount in the base currency; a click shows it in every configured currency when there are others.
Item {
    id: root

    property real amount: 0
    property string prefix: ""
    property bool showCode: false
    property bool hint: false
    property bool fit: false
    property int horizontalAlignment: Text.AlignLeft
    property int maximumLineCount: 0
    property int elide: Text.ElideNone
    property alias font: label.font
    property color color: BrixoTheme.onSurface
    // Whether a tap shows the amount in the other currencies.
    property bool popover: true
    readonly property bool clickable: root.popover && CurrencyContext.hasEquivalents
    readonly property string text: CurrencyContext.format(root.amount, root.prefix, root.showCode)
    // The amount in every currency, once tapped.
    property CurrencyPopup popup: null

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.role: clickable ? Accessible.Button : Accessible.StaticText
    Accessible.name: text
    Accessible.description: clickable ? L10n.t.commonCurrencyDetails : ""
    Accessible.onPressAction: if (clickable) showEquivalents()

    // The popup is made on the first tap: amounts are many (a chart's axis, a list's rows), taps are few,
    // and a popup costs more to make than the amount it belongs to.
    function showEquivalents() {
        if (!popup)
            popup = popupComponent.createObject(root)
        popup.showFor(root, root.amount, true)
    }

    Text {
        id: label

        width: root.width
        height: root.height
        text: root.text
        color: root.color
        font.family: BrixoTheme.fontFamily
        horizontalAlignment: root.fit ? Text.AlignLeft : root.horizontalAlignment
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: root.maximumLineCount > 0 ? root.maximumLineCount : 10000
        elide: root.elide
        clip: root.elide === Text.ElideNone
        fontSizeMode: root.fit ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: 6
    }

    HoverHandler {
        id: hover
        enabled: root.clickable
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        enabled: root.clickable
        onTapped: root.showEquivalents()
    }

    ToolTip.visible: root.hint && root.clickable && hover.hovered
    ToolTip.delay: 300
    ToolTip.text: L10n.t.commonCurrencyDetails

    Component {
        id: popupComponent
        CurrencyPopup {}
    }
}
