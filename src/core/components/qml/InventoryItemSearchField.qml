import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// A text field that finds stock items by name, with the matches in a list under it.
Item {
    id: root

    // The items to search; the model filters them by the field's text.
    property InventoryItemListModel model: null
    property string label: L10n.t.sBuscarProductoOIngrediente
    property string hint: L10n.t.sEscribeParaBuscar
    property bool showKind: false
    property alias text: field.text
    property alias field: field

    // The row of the model that was chosen.
    signal selected(int row)
    signal edited(string text)

    implicitWidth: 320
    implicitHeight: field.implicitHeight

    // A pick closes the list until the search is edited again: open, it lies over the fields below.
    property bool picked: false

    OutlinedField {
        id: field

        anchors.left: parent.left
        anchors.right: parent.right
        label: root.label
        placeholderText: field.activeFocus || text !== "" ? root.hint : root.label
        leftPadding: 44
        rightPadding: text !== "" ? 44 : 16
        // An emptied field (a form starting its next line) offers every item again.
        onTextChanged: if (text === "") root.picked = false
        onTextEdited: {
            root.picked = false
            if (root.model)
                root.model.query = text
            root.edited(text)
        }
        onActiveFocusChanged: if (activeFocus && root.model) root.model.query = text
        Keys.onDownPressed: suggestions.incrementCurrentIndex()
        Keys.onUpPressed: suggestions.decrementCurrentIndex()
        onAccepted: root.choose(suggestions.currentIndex)

        NamedIcon {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: BrixoTheme.onSurfaceVariant
        }

        ToolButton {
            objectName: "clearSearch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: field.text !== ""
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.commonClearSearch
            Accessible.name: ToolTip.text
            contentItem: NamedIcon { name: "clear"; size: 18; horizontalAlignment: Text.AlignHCenter }
            onClicked: {
                root.picked = false
                field.clear()
                if (root.model)
                    root.model.query = ""
                field.forceActiveFocus()
                root.edited("")
            }
        }
    }

    function choose(row) {
        if (!root.model || row < 0 || row >= root.model.count)
            return
        root.model.choose(row)
    }

    Connections {
        target: root.model
        function onChosen(row, name) {
            root.picked = true
            field.text = name
            root.selected(row)
        }
    }

    Popup {
        id: list

        objectName: "matches"
        y: field.height
        width: field.width
        height: Math.min(suggestions.contentHeight, 220)
        padding: 0
        visible: field.activeFocus && !root.picked && root.model !== null && root.model.count > 0
        closePolicy: Popup.NoAutoClose
        background: Rectangle {
            radius: 8
            color: BrixoTheme.surfaceContainer
            border.color: BrixoTheme.outlineVariant
        }

        contentItem: ListView {
            id: suggestions

            clip: true
            model: root.model
            currentIndex: 0
            highlightFollowsCurrentItem: false
            boundsBehavior: Flickable.StopAtBounds
            delegate: ItemDelegate {
                id: row

                required property int index
                required property string name
                required property bool isProduct
                required property string priceText
                required property real price
                required property string stockText
                required property bool lowStock

                width: ListView.view.width
                padding: 8
                leftPadding: 16
                onClicked: root.choose(index)
                contentItem: ColumnLayout {
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: row.name
                        elide: Text.ElideRight
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: BrixoTheme.onSurface
                    }
                    RowLayout {
                        spacing: 0
                        Rectangle {
                            visible: root.showKind
                            Layout.rightMargin: 6
                            implicitWidth: kind.implicitWidth + 10
                            implicitHeight: kind.implicitHeight + 4
                            radius: 6
                            color: row.isProduct ? BrixoTheme.primaryContainer : BrixoTheme.secondaryContainer
                            RowLayout {
                                id: kind
                                anchors.centerIn: parent
                                spacing: 2
                                NamedIcon {
                                    name: row.isProduct ? "inventory_2" : "eco"
                                    size: 12
                                    color: row.isProduct ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSecondaryContainer
                                }
                                Text {
                                    text: row.isProduct ? L10n.t.sProducto : L10n.t.sIngrediente
                                    font.family: BrixoTheme.fontFamily
                                    font.pixelSize: 10
                                    color: row.isProduct ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSecondaryContainer
                                }
                            }
                        }
                        Text {
                            id: priceLabel
                            text: row.priceText
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: 12
                            color: BrixoTheme.onSurfaceVariant
                            HoverHandler {
                                cursorShape: Qt.PointingHandCursor
                                onHoveredChanged: {
                                    if (hovered && CurrencyContext.hasEquivalents && !hoverPopup.opened)
                                        hoverPopup.showFor(priceLabel, row.price, false)
                                    else if (!hovered && hoverPopup.opened)
                                        hoverPopup.close()
                                }
                            }
                            CurrencyPopup { id: hoverPopup }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: row.stockText
                            elide: Text.ElideRight
                            font.family: BrixoTheme.fontFamily
                            font.pixelSize: 12
                            color: row.lowStock ? BrixoTheme.error : BrixoTheme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
