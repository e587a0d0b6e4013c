import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The read-only description of one product or ingredient, in sections.
ColumnLayout {
    id: root

    property InventoryItemDetails details: null
    readonly property bool isProduct: details ? details.isProduct : false

    spacing: 24

    component Box: Rectangle {
        default property alias content: inner.data
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 32
        radius: 12
        color: "transparent"
        border.color: BrixoTheme.outlineVariant
        ColumnLayout {
            id: inner
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
        }
    }
    component Divider: Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: BrixoTheme.outlineVariant }
    component Amount: Loader {
        property real amount: 0
        Layout.fillWidth: true
        sourceComponent: CurrencyContext.baseState === CurrencyContext.Failed ? plainAmount : currencyAmount
        Component {
            id: currencyAmount
            CurrencyText { amount: parent ? parent.amount : 0; showCode: true; hint: true; font.pixelSize: 14 }
        }
        Component {
            id: plainAmount
            Text {
                text: CurrencyContext.format(parent ? parent.amount : 0, "", false) + " CUP"
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 14
                color: BrixoTheme.onSurface
            }
        }
    }

    // General information
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        SectionLabel { Layout.fillWidth: true; iconName: "info"; text: L10n.t.productGeneralInfo }
        Box {
            RowLayout {
                Layout.fillWidth: true
                spacing: 24
                InfoField { Layout.fillWidth: true; label: L10n.t.productNameLabel; value: root.details ? root.details.name : "" }
                InfoField { Layout.fillWidth: true; label: L10n.t.productCodeLabel; value: root.details ? root.details.code : "" }
            }
            Divider { visible: root.isProduct }
            InfoField {
                objectName: "areaField"
                Layout.fillWidth: true
                visible: root.isProduct
                label: L10n.t.productAreaLabel
                value: root.details ? root.details.areaName : "-"
            }
            Divider {}
            InfoField {
                Layout.fillWidth: true
                label: L10n.t.productDescriptionLabel
                value: root.details ? root.details.description : "-"
                maximumLineCount: 3
            }
        }
    }

    // Prices and inventory
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        SectionLabel { Layout.fillWidth: true; iconName: "inventory_2"; text: L10n.t.productPricesTitle }
        GridLayout {
            id: prices
            objectName: "pricesGrid"
            Layout.fillWidth: true
            columns: width >= 400 ? 2 : 1
            columnSpacing: 24
            rowSpacing: 24
            Box {
                Layout.preferredWidth: 1
                Text { text: L10n.t.sPrecios; font.family: BrixoTheme.fontFamily; font.weight: Font.DemiBold; color: BrixoTheme.onSurface }
                ProgressBar { visible: CurrencyContext.baseState === CurrencyContext.Loading; indeterminate: true; implicitWidth: 100; implicitHeight: 20 }
                ProgressBar { visible: CurrencyContext.baseState === CurrencyContext.Loading; indeterminate: true; implicitWidth: 100; implicitHeight: 20 }
                InfoField {
                    objectName: "costField"
                    Layout.fillWidth: true
                    visible: CurrencyContext.baseState !== CurrencyContext.Loading
                    label: root.details && root.details.costIsProduction ? L10n.t.sCostoDeProduccion : L10n.t.sPrecioDeCompra
                    valueComponent: Amount { amount: root.details ? root.details.buyPrice : 0 }
                }
                InfoField {
                    Layout.fillWidth: true
                    visible: CurrencyContext.baseState !== CurrencyContext.Loading
                    label: L10n.t.productSalePrice
                    value: "-"
                    valueComponent: root.isProduct ? saleAmount : null
                    Component { id: saleAmount; Amount { amount: root.details ? root.details.sellPrice : 0 } }
                }
            }
            Box {
                Layout.preferredWidth: 1
                Text { text: L10n.t.sInventario; font.family: BrixoTheme.fontFamily; font.weight: Font.DemiBold; color: BrixoTheme.onSurface }
                InfoField {
                    objectName: "stockField"
                    Layout.fillWidth: true
                    label: L10n.t.productCurrentStock
                    value: root.details ? root.details.stockText : ""
                }
                InfoField { Layout.fillWidth: true; label: L10n.t.productMinStock; value: root.details ? root.details.minStockText : "" }
            }
        }
    }

    // Status (products)
    ColumnLayout {
        objectName: "statusSection"
        Layout.fillWidth: true
        visible: root.isProduct
        spacing: 8
        SectionLabel { Layout.fillWidth: true; iconName: "power_settings_new"; text: L10n.t.productStatus }
        Box {
            GridLayout {
                id: status
                Layout.fillWidth: true
                columns: width >= 320 ? 3 : 2
                columnSpacing: 12
                rowSpacing: 8
                readonly property bool active: root.details ? root.details.active : true
                NamedIcon { name: "power_settings_new"; size: 24; color: BrixoTheme.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        text: status.active ? "Producto Activo" : "Producto Inactivo"
                        font.family: BrixoTheme.fontFamily
                        font.weight: Font.DemiBold
                        color: BrixoTheme.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        text: status.active ? L10n.t.sElProductoEstaVisibleYDisponible : L10n.t.sElProductoEstaOcultoYNoDisponible
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 12
                        color: BrixoTheme.onSurfaceVariant
                    }
                }
                Rectangle {
                    Layout.columnSpan: status.columns === 3 ? 1 : 2
                    implicitWidth: badge.implicitWidth + 16
                    implicitHeight: badge.implicitHeight + 6
                    radius: 8
                    color: BrixoTheme.primaryContainer
                    Text {
                        id: badge
                        anchors.centerIn: parent
                        text: status.active ? "Activo" : "Inactivo"
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 12
                        color: BrixoTheme.onPrimaryContainer
                    }
                }
            }
        }
    }

    // Images
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        SectionLabel { Layout.fillWidth: true; iconName: "image"; text: L10n.t.productImagesTitle }
        Box {
            Flow {
                Layout.fillWidth: true
                visible: thumbnails.count > 0
                spacing: 12
                Repeater {
                    id: thumbnails
                    model: root.details ? root.details.imageSources : []
                    delegate: Rectangle {
                        required property url modelData
                        width: 120
                        height: 120
                        radius: 12
                        clip: true
                        color: "transparent"
                        border.color: BrixoTheme.outlineVariant
                        Image {
                            anchors.fill: parent
                            anchors.margins: 1
                            source: parent.modelData
                            sourceSize: Qt.size(240, 240)
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                    }
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                visible: thumbnails.count === 0
                NamedIcon { Layout.alignment: Qt.AlignHCenter; name: "image_not_supported"; size: 40; color: BrixoTheme.onSurfaceVariant }
                Text { text: L10n.t.sNoHayImagenesDisponibles; font.family: BrixoTheme.fontFamily; color: BrixoTheme.onSurfaceVariant }
            }
        }
    }

    // Ingredients (products)
    ColumnLayout {
        objectName: "ingredientsSection"
        Layout.fillWidth: true
        visible: root.isProduct
        spacing: 8
        SectionLabel { Layout.fillWidth: true; iconName: "restaurant"; text: L10n.t.productIngredients }
        BrixoContainer {
            Layout.fillWidth: true
            EmptyInfo {
                visible: recipe.count === 0
                iconName: "local_cafe"
                text: L10n.t.productNoIngredients
            }
            ColumnLayout {
                width: parent ? parent.width : 0
                visible: recipe.count > 0
                spacing: 6
                // Columns 3 : 2 by their stretch, not by the row's width, which they would size in turn.
                RowLayout {
                    Layout.fillWidth: true
                    Text { Layout.fillWidth: true; Layout.preferredWidth: 3; text: L10n.t.sIngrediente; font.family: BrixoTheme.fontFamily; font.weight: Font.DemiBold; color: BrixoTheme.onSurfaceVariant }
                    Text { Layout.fillWidth: true; Layout.preferredWidth: 2; text: L10n.t.sCantidad; font.family: BrixoTheme.fontFamily; font.weight: Font.DemiBold; color: BrixoTheme.onSurfaceVariant }
                }
                Repeater {
                    id: recipe
                    model: root.details ? root.details.recipeRows : []
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Text { Layout.fillWidth: true; Layout.preferredWidth: 3; text: modelData.name; elide: Text.ElideRight; font.family: BrixoTheme.fontFamily; color: BrixoTheme.onSurface }
                        Text { Layout.fillWidth: true; Layout.preferredWidth: 2; text: modelData.quantity; font.family: BrixoTheme.fontFamily; font.weight: Font.DemiBold; color: BrixoTheme.onSurface }
                    }
                }
            }
        }
    }
}
