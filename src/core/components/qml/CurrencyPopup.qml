import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One amount in every configured currency, in a card anchored to the amount above all pages and dialogs.
Popup {
    id: root

    property Item anchorItem: null
    property real amount: 0
    property bool showBackdrop: true
    property var placement: ({ below: true, maxHeight: 360, x: 0, y: 0 })
    readonly property rect anchorBox: anchorItem
        ? anchorItem.mapToItem(null, 0, 0, anchorItem.width, anchorItem.height) : Qt.rect(0, 0, 0, 0)

    function showFor(item, value, backdrop) {
        anchorItem = item
        amount = value
        showBackdrop = backdrop ?? true
        const window = item ? item.Window.window : null
        placement = CurrencyContext.popupPlacement(anchorBox, window ? window.width : 0,
                                                   window ? window.height : 0)
        open()
    }

    parent: Overlay.overlay
    modal: showBackdrop
    dim: showBackdrop
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: 280
    height: Math.min(card.implicitHeight, placement.maxHeight)
    x: placement.x
    y: placement.below ? anchorBox.y + anchorBox.height + 6 : anchorBox.y - 6 - height
    transformOrigin: placement.below ? Item.TopLeft : Item.BottomLeft

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 68 / 255) }
    enter: Transition {
        NumberAnimation { property: "scale"; from: 0.85; to: 1; duration: 180; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.InQuad }
    }
    exit: Transition {
        NumberAnimation { property: "scale"; to: 0.85; duration: 120; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; to: 0; duration: 120; easing.type: Easing.InQuad }
    }

    background: Rectangle {
        radius: 16
        color: BrixoTheme.surfaceContainerHigh
        border.color: BrixoTheme.outlineVariant
    }

    contentItem: Flickable {
        clip: true
        Accessible.role: Accessible.Dialog
        Accessible.name: L10n.t.sEquivalencias
        contentHeight: card.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: card

            width: parent.width
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.leftMargin: 16
                Layout.rightMargin: 8
                spacing: 8
                NamedIcon { name: "currency_exchange"; size: 20; color: BrixoTheme.primary }
                Text {
                    Layout.fillWidth: true
                    text: L10n.t.sEquivalencias
                    elide: Text.ElideRight
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: BrixoTheme.onSurface
                }
                ToolButton {
                    objectName: "currencyPopupClose"
                    Accessible.name: L10n.t.commonClose
                    contentItem: NamedIcon { name: "close"; size: 18; horizontalAlignment: Text.AlignHCenter }
                    onClicked: root.close()
                }
            }
            Text {
                Layout.leftMargin: 16
                text: L10n.t.sArg0Basecode(CurrencyContext.format(root.amount, "", false), CurrencyContext.baseCode)
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 12
                color: BrixoTheme.onSurfaceVariant
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: BrixoTheme.outlineVariant }
            Repeater {
                model: root.opened || root.visible ? CurrencyContext.equivalents(root.amount) : []
                delegate: RowLayout {
                    required property var modelData

                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 8
                    Rectangle {
                        implicitWidth: chip.implicitWidth + 12
                        implicitHeight: chip.implicitHeight + 6
                        radius: 8
                        color: modelData.highlighted ? BrixoTheme.primaryContainer : BrixoTheme.surfaceContainerHighest
                        Text {
                            id: chip
                            anchors.centerIn: parent
                            text: modelData.code
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            color: modelData.highlighted ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurfaceVariant
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.name
                        elide: Text.ElideRight
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 13
                        color: BrixoTheme.onSurface
                    }
                    Text {
                        text: modelData.value
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 13
                        font.weight: modelData.highlighted ? Font.Bold : Font.DemiBold
                        color: BrixoTheme.onSurface
                    }
                }
            }
            Item { implicitHeight: 8 }
        }
    }
}
