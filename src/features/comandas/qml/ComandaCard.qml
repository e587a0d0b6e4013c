pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Comandas
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One comanda: id, status, area, items, the elapsed time and the buttons of the viewer's rights. It
// holds no state; the board's stream brings every change.
Rectangle {
    id: root

    required property string comandaId
    required property string displayId
    required property int status
    required property string statusLabel
    required property color statusColor
    required property string areaName
    required property int itemCount
    required property var items
    required property date createdAt
    required property string cancellationReason
    required property int nextStatus
    required property string nextLabel
    required property bool canCancel
    required property bool waitingNote
    property bool reorderForm: false
    // advance(id, status) and cancel(id, reason) -> bool; the board model.
    property var board: null

    implicitHeight: content.implicitHeight + 32
    radius: 12
    color: BrixoTheme.surfaceContainerLowest
    border.width: 1
    border.color: BrixoTheme.outlineVariant
    clip: true

    Rectangle {
        width: 4
        height: parent.height
        color: root.statusColor
    }

    HoverHandler { cursorShape: root.reorderForm ? Qt.OpenHandCursor : Qt.ArrowCursor }

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 16; topMargin: 16 }
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            NamedIcon {
                visible: root.reorderForm
                name: "drag_handle"
                color: BrixoTheme.outline
                // A dragged card takes no hover events until it is dropped: the hint goes with the drag and
                // after a few seconds, or it stayed on screen where the card had been.
                ToolTip.visible: dragHover.hovered && !root.Drag.active
                ToolTip.timeout: 3000
                ToolTip.text: L10n.t.sArrastrarParaReordenar
                HoverHandler { id: dragHover }
            }
            Text {
                Layout.fillWidth: true
                text: root.displayId
                elide: Text.ElideRight
                font: BrixoTheme.titleMedium
                color: BrixoTheme.onSurface
            }
            ComandaStatusBadge { label: root.statusLabel; statusColor: root.statusColor }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            NamedIcon { name: "place"; size: 16; color: BrixoTheme.onSurfaceVariant }
            Text {
                Layout.fillWidth: true
                text: root.areaName
                elide: Text.ElideRight
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
            Rectangle {
                visible: root.itemCount > 0
                radius: 8
                color: BrixoTheme.secondaryContainer
                implicitWidth: countText.implicitWidth + 12
                implicitHeight: countText.implicitHeight + 4
                Text {
                    id: countText
                    anchors.centerIn: parent
                    text: L10n.t.sArg0Items(root.itemCount)
                    font: BrixoTheme.labelSmall
                    color: BrixoTheme.onSecondaryContainer
                }
            }
            ElapsedBadge { createdAt: root.createdAt }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: BrixoTheme.outlineVariant }

        Text {
            visible: root.itemCount === 0
            text: L10n.t.sSinArticulos
            font: BrixoTheme.labelMedium
            color: BrixoTheme.onSurfaceVariant
        }
        Repeater {
            model: root.items
            delegate: Rectangle {
                id: itemRow
                required property var modelData
                Layout.fillWidth: true
                radius: 8
                color: BrixoTheme.surfaceContainerLow
                implicitHeight: itemColumn.implicitHeight + 12
                ColumnLayout {
                    id: itemColumn
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 8 }
                    spacing: 2
                    RowLayout {
                        spacing: 8
                        Rectangle {
                            radius: 6
                            color: BrixoTheme.primaryContainer
                            implicitWidth: quantity.implicitWidth + 12
                            implicitHeight: quantity.implicitHeight + 4
                            Text {
                                id: quantity
                                anchors.centerIn: parent
                                text: L10n.t.sArg0X(itemRow.modelData.quantity)
                                font.family: BrixoTheme.labelMedium.family
                                font.pixelSize: BrixoTheme.labelMedium.pixelSize
                                font.bold: true
                                color: BrixoTheme.onPrimaryContainer
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: itemRow.modelData.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: BrixoTheme.bodyMedium.family
                            font.pixelSize: BrixoTheme.bodyMedium.pixelSize
                            font.weight: Font.Medium
                            color: BrixoTheme.onSurface
                        }
                        NamedIcon {
                            visible: itemRow.modelData.notes !== ""
                            name: "note"
                            size: 16
                            color: BrixoTheme.onSurfaceVariant
                        }
                    }
                    Text {
                        visible: itemRow.modelData.notes !== ""
                        Layout.fillWidth: true
                        text: itemRow.modelData.notes
                        wrapMode: Text.Wrap
                        font.family: BrixoTheme.labelMedium.family
                        font.pixelSize: BrixoTheme.labelMedium.pixelSize
                        font.italic: true
                        color: BrixoTheme.onSurfaceVariant
                    }
                }
            }
        }

        Text {
            visible: root.cancellationReason !== ""
            Layout.fillWidth: true
            text: L10n.t.sMotivoDeCancelacionArg0(root.cancellationReason)
            wrapMode: Text.Wrap
            font.family: BrixoTheme.labelMedium.family
            font.pixelSize: BrixoTheme.labelMedium.pixelSize
            font.italic: true
            color: BrixoTheme.error
        }
        Text {
            visible: root.waitingNote
            Layout.fillWidth: true
            text: L10n.t.sEsperandoAQueElProductoDelQueDepende
            wrapMode: Text.Wrap
            font: BrixoTheme.labelMedium
            color: BrixoTheme.outline
        }

        BrixoButton {
            objectName: "nextStepButton"
            visible: root.nextStatus >= 0
            Layout.fillWidth: true
            variant: BrixoButton.Outline
            text: root.nextLabel
            onActivated: if (root.board) root.board.advance(root.comandaId, root.nextStatus)
        }
        // The kit's ghost button draws in the primary colour; cancelling is drawn in the error colour.
        AbstractButton {
            id: cancelButton
            objectName: "cancelButton"
            visible: root.canCancel
            Layout.fillWidth: true
            implicitHeight: 40
            text: L10n.t.commonCancel
            onClicked: cancelDialog.openFresh()
            background: Rectangle {
                radius: 8
                color: cancelButton.down || cancelButton.hovered ? Qt.alpha(BrixoTheme.error, 0.08) : "transparent"
            }
            contentItem: Text {
                text: cancelButton.text
                font: BrixoTheme.labelLarge
                color: BrixoTheme.error
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    CancelComandaDialog {
        id: cancelDialog
        parent: Overlay.overlay
        confirm: reason => root.board ? root.board.cancel(root.comandaId, reason) : false
    }
}
