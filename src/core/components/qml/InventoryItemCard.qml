import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One product or ingredient as a picture card: photo, name and price over it, the stock chip under it.
Rectangle {
    id: root

    property string name: ""
    property bool isProduct: true
    property bool active: true
    property real price: 0
    property url imageSource: ""
    property string stockChip: ""
    property bool lowStock: false
    property bool canEdit: false
    property bool canDelete: false

    signal tapped()
    signal editRequested()
    signal deleteRequested()

    readonly property bool hovered: hover.hovered

    radius: 16
    color: BrixoTheme.surfaceContainerLowest
    border.width: 1
    border.color: hovered ? BrixoTheme.outline : BrixoTheme.outlineVariant
    clip: true
    transform: Translate {
        y: root.hovered ? -2 : 0
        Behavior on y { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    Behavior on border.color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }

    HoverHandler { id: hover }
    TapHandler { onTapped: root.tapped() }
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: root.tapped()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            Rectangle {
                anchors.fill: parent
                visible: root.imageSource.toString() === ""
                color: BrixoTheme.surfaceContainerHighest
                NamedIcon {
                    anchors.centerIn: parent
                    name: root.isProduct ? "inventory_2" : "restaurant"
                    size: Math.min(parent.width, parent.height) * 0.4
                    color: BrixoTheme.onSurfaceVariant
                }
            }
            Image {
                anchors.fill: parent
                visible: root.imageSource.toString() !== ""
                source: root.imageSource
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "transparent" }
                    GradientStop { position: 0.45; color: "transparent" }
                    GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.65) }
                }
            }

            Rectangle {
                objectName: "inactiveBadge"
                visible: root.isProduct && !root.active
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: 8
                width: 30
                height: 30
                radius: 15
                color: Qt.alpha(BrixoTheme.surfaceContainerHighest, 0.9)
                NamedIcon { anchors.centerIn: parent; name: "visibility_off"; size: 16 }
                HoverHandler { id: badgeHover }
                ToolTip.visible: badgeHover.hovered
                ToolTip.text: "Producto inactivo"
            }

            Row {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 8
                spacing: 6
                RoundButton {
                    objectName: "editButton"
                    Accessible.name: L10n.t.commonEdit
                    visible: root.canEdit
                    width: 32
                    height: 32
                    padding: 0
                    background: Rectangle { radius: 16; color: Qt.alpha(BrixoTheme.primaryContainer, 0.9) }
                    contentItem: NamedIcon {
                        name: "edit"; size: 16; color: BrixoTheme.onPrimaryContainer
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: root.editRequested()
                }
                RoundButton {
                    objectName: "deleteButton"
                    Accessible.name: L10n.t.commonDelete
                    visible: root.canDelete
                    width: 32
                    height: 32
                    padding: 0
                    background: Rectangle { radius: 16; color: Qt.alpha(BrixoTheme.errorContainer, 0.9) }
                    contentItem: NamedIcon {
                        name: "delete"; size: 16; color: BrixoTheme.onErrorContainer
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: confirm.open()
                }
            }

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 12
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: root.name
                    color: "white"
                    font.family: BrixoTheme.fontFamily
                    font.weight: Font.DemiBold
                    font.pixelSize: 15
                    minimumPixelSize: 11
                    fontSizeMode: Text.Fit
                    Layout.preferredHeight: 40
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignBottom
                }
                Loader {
                    Layout.fillWidth: true
                    sourceComponent: CurrencyContext.baseState === CurrencyContext.Loading ? loadingPrice : price
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.margins: 8
            implicitHeight: chip.implicitHeight + 8
            radius: 8
            color: root.lowStock ? BrixoTheme.errorContainer : BrixoTheme.surfaceContainerHigh
            RowLayout {
                id: chip
                anchors.centerIn: parent
                spacing: 4
                NamedIcon {
                    name: root.lowStock ? "warning_amber" : "inventory_2"
                    size: 14
                    color: root.lowStock ? BrixoTheme.onErrorContainer : BrixoTheme.onSurfaceVariant
                }
                Text {
                    objectName: "stockChip"
                    text: root.stockChip
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 12
                    font.weight: root.lowStock ? Font.DemiBold : Font.Normal
                    color: root.lowStock ? BrixoTheme.onErrorContainer : BrixoTheme.onSurfaceVariant
                }
            }
        }
    }

    Component {
        id: price
        CurrencyText {
            amount: root.price
            showCode: true
            color: "white"
            font.pixelSize: 13
            maximumLineCount: CurrencyContext.baseState === CurrencyContext.Ready ? 1 : 0
            elide: CurrencyContext.baseState === CurrencyContext.Ready ? Text.ElideRight : Text.ElideNone
        }
    }
    Component {
        id: loadingPrice
        ProgressBar { implicitWidth: 40; implicitHeight: 12; indeterminate: true }
    }

    BinaryDialog {
        id: confirm
        title: root.isProduct ? "Eliminar producto" : "Eliminar ingrediente"
        spokenTitle: root.isProduct ? L10n.t.productDeleteTitle : L10n.t.ingredientDeleteTitle
        message: root.isProduct ? L10n.t.sEstaSeguroQueDeseaEliminarEsteProducto
                                : L10n.t.sEstaSeguroQueDeseaEliminarEsteIngrediente
        destructive: true
        onNegative: close()
        onPositive: {
            close()
            root.deleteRequested()
        }
    }
}
