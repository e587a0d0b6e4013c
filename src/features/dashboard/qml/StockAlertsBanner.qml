import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Dashboard
import Brixo.L10n
import Brixo.Theme

// The products and ingredients at or below their minimum stock; no space at all while there are none,
// while they load or when they fail.
BrixoContainer {
    id: root

    required property DashboardModel dashboard
    readonly property var weights: [3, 1.5, 1.5, 1.5]

    objectName: "stockAlertsBanner"
    visible: dashboard.alertsShown
    implicitHeight: visible ? column.implicitHeight + 32 : 0

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 12

        CardHeader {
            Layout.fillWidth: true
            iconName: "warning_amber"
            iconColor: BrixoTheme.error
            title: L10n.t.sAlertasDeStockBajo
            count: root.dashboard.alerts.length
            badgeColor: BrixoTheme.errorContainer
            badgeTextColor: BrixoTheme.onErrorContainer
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            TableHeadings {
                id: headings
                Layout.fillWidth: true
                headings: ["Producto", "Actual", L10n.t.sMinimo, "Tipo"]
                weights: root.weights
            }
            Repeater {
                model: root.dashboard.alerts
                delegate: ColumnLayout {
                    id: alertRow
                    required property var modelData
                    objectName: "alertRow"
                    Layout.fillWidth: true
                    spacing: 0
                    Row {
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        Layout.bottomMargin: 6
                        ItemCell {
                            width: headings.columnWidth(0)
                            name: alertRow.modelData.name
                            code: alertRow.modelData.code
                            images: alertRow.modelData.images
                            fallbackIcon: alertRow.modelData.isIngredient ? "restaurant" : "inventory_2"
                            onImagesOpened: imagesDialog.show(alertRow.modelData.name, alertRow.modelData.images)
                        }
                        Label {
                            objectName: "alertCurrent"
                            width: headings.columnWidth(1)
                            anchors.verticalCenter: parent.verticalCenter
                            text: alertRow.modelData.current
                            font.pixelSize: 14
                            font.bold: true
                            color: BrixoTheme.error
                        }
                        Label {
                            objectName: "alertMinimum"
                            width: headings.columnWidth(2)
                            anchors.verticalCenter: parent.verticalCenter
                            text: alertRow.modelData.minimum
                            font.pixelSize: 14
                            color: BrixoTheme.onSurface
                        }
                        Label {
                            objectName: "alertType"
                            width: headings.columnWidth(3)
                            anchors.verticalCenter: parent.verticalCenter
                            text: alertRow.modelData.isIngredient ? "Ingrediente" : "Producto"
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            color: BrixoTheme.onSurfaceVariant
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
