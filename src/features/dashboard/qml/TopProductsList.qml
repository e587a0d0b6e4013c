import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Dashboard
import Brixo.L10n
import Brixo.Theme

// Today's five best sellers, most units first, under a header that counts them.
BrixoContainer {
    id: root

    required property DashboardModel dashboard
    readonly property var items: dashboard.topProducts

    objectName: "topProductsList"
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 12

        CardHeader {
            Layout.fillWidth: true
            iconName: "trending_up"
            title: L10n.t.sTopProductosDelDia
            count: root.items.length
        }
        BusyIndicator {
            objectName: "topLoading"
            Layout.alignment: Qt.AlignHCenter
            visible: root.dashboard.topLoading
            running: visible
        }
        ErrorState {
            objectName: "topError"
            Layout.fillWidth: true
            visible: !root.dashboard.topLoading && root.dashboard.topError !== ""
            title: L10n.t.sErrorAlCargarTopProductos
            message: root.dashboard.topError
        }
        EmptyState {
            objectName: "topEmpty"
            Layout.fillWidth: true
            visible: !root.dashboard.topLoading && root.dashboard.topError === "" && root.items.length === 0
            iconName: "trending_up"
            title: L10n.t.sSinVentasHoy
            message: L10n.t.sLosProductosMasVendidosApareceranAqui
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: root.items.length > 0
            spacing: 0
            TableHeadings {
                id: headings
                Layout.fillWidth: true
                headings: ["Producto", "Cant.", "Ingresos"]
                weights: [3, 1.2, 1.5]
            }
            Repeater {
                model: root.items
                delegate: ColumnLayout {
                    id: productRow
                    required property var modelData
                    objectName: "topRow"
                    Layout.fillWidth: true
                    spacing: 0
                    Row {
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        Layout.bottomMargin: 6
                        ItemCell {
                            width: headings.columnWidth(0)
                            name: productRow.modelData.name
                            code: productRow.modelData.code
                            images: productRow.modelData.images
                            onImagesOpened: imagesDialog.show(productRow.modelData.name,
                                                              productRow.modelData.images)
                        }
                        Label {
                            objectName: "topUnits"
                            width: headings.columnWidth(1)
                            anchors.verticalCenter: parent.verticalCenter
                            text: productRow.modelData.units
                            font.pixelSize: 14
                            font.bold: true
                            color: BrixoTheme.onSurface
                        }
                        CurrencyText {
                            width: headings.columnWidth(2)
                            anchors.verticalCenter: parent.verticalCenter
                            amount: productRow.modelData.revenue
                            prefix: "$"
                            popover: false
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: BrixoTheme.primary
                        }
                    }
                    Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 0.5; color: BrixoTheme.outlineVariant }
                }
            }
        }
    }

    ItemImagesDialog {
        id: imagesDialog
        parent: Overlay.overlay
    }
}
