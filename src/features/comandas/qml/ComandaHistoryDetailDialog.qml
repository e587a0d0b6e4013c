pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Comandas
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The full record of one comanda of the history, with its items.
DialogFrame {
    id: root

    property var detail: ({})

    sizeClass: Geometry.Large
    title: L10n.t.sDetalleDeComanda
    subtitle: detail.displayId || ""

    function show(entry) {
        detail = entry
        open()
    }

    component InfoRow: RowLayout {
        id: infoRow
        property string name
        property string value
        default property alias extra: valueSlot.data
        Layout.fillWidth: true
        spacing: 8
        Text {
            Layout.preferredWidth: 140
            text: infoRow.name
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
        }
        Item {
            id: valueSlot
            Layout.fillWidth: true
            implicitHeight: Math.max(valueText.implicitHeight, childrenRect.height)
            Text {
                id: valueText
                visible: infoRow.value !== ""
                width: parent.width
                text: infoRow.value
                wrapMode: Text.Wrap
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurface
            }
        }
    }

    DialogScrollableContent {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 8
            InfoRow { name: "ID"; CopyableId { identifier: root.detail.id || "" } }
            InfoRow { name: L10n.t.sFecha; value: root.detail.createdAt || "" }
            InfoRow { name: L10n.t.productAreaLabel; value: root.detail.areaName || "" }
            InfoRow { name: L10n.t.sOrigen; value: root.detail.cartName || "" }
            InfoRow { name: L10n.t.sUsuario; value: root.detail.userName || "" }
            InfoRow { name: L10n.t.sTurno; value: root.detail.turnStart || "" }
            InfoRow {
                objectName: "saleRow"
                visible: (root.detail.saleId || "") !== ""
                name: L10n.t.sVenta
                CopyableId { identifier: root.detail.saleId || "" }
            }
            InfoRow {
                name: L10n.t.productStatus
                ComandaStatusBadge { label: root.detail.statusLabel || ""; statusColor: root.detail.statusColor || "grey" }
            }
            InfoRow {
                objectName: "reasonRow"
                visible: (root.detail.cancellationReason || "") !== ""
                name: L10n.t.sMotivoDeCancelacion
                value: root.detail.cancellationReason || ""
            }
            Text {
                Layout.topMargin: 8
                text: L10n.t.sItemsArg0((root.detail.items || []).length)
                font.family: BrixoTheme.titleMedium.family
                font.pixelSize: BrixoTheme.titleMedium.pixelSize
                font.bold: true
                color: BrixoTheme.onSurface
            }
            Text {
                visible: (root.detail.items || []).length === 0
                text: L10n.t.sSinArticulos
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
            Repeater {
                model: root.detail.items || []
                delegate: Rectangle {
                    id: item
                    required property var modelData
                    Layout.fillWidth: true
                    radius: 6
                    color: BrixoTheme.surfaceContainerLow
                    implicitHeight: itemColumn.implicitHeight + 12
                    ColumnLayout {
                        id: itemColumn
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 8 }
                        spacing: 2
                        RowLayout {
                            spacing: 8
                            Rectangle {
                                radius: 8
                                color: BrixoTheme.primaryContainer
                                implicitWidth: qty.implicitWidth + 12
                                implicitHeight: qty.implicitHeight + 4
                                Text {
                                    id: qty
                                    anchors.centerIn: parent
                                    text: L10n.t.sArg0X(item.modelData.quantity)
                                    font.family: BrixoTheme.labelMedium.family
                                    font.pixelSize: BrixoTheme.labelMedium.pixelSize
                                    font.bold: true
                                    color: BrixoTheme.onPrimaryContainer
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: item.modelData.name
                                elide: Text.ElideRight
                                font.family: BrixoTheme.bodyMedium.family
                                font.pixelSize: BrixoTheme.bodyMedium.pixelSize
                                font.weight: Font.Medium
                                color: BrixoTheme.onSurface
                            }
                        }
                        Text {
                            visible: item.modelData.notes !== ""
                            Layout.fillWidth: true
                            text: item.modelData.notes
                            wrapMode: Text.Wrap
                            font.family: BrixoTheme.labelMedium.family
                            font.pixelSize: BrixoTheme.labelMedium.pixelSize
                            font.italic: true
                            color: BrixoTheme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.finish(undefined)
        }
    ]
}
