pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Comandas
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The comanda board: the filter bar (not for a waiter) and the viewer's comandas grouped by area, as a
// grid or, for a user who may reorder and looks at every status, as draggable sections.
Item {
    id: root

    // The application facade: its comandaBoard lives for the run.
    required property var scope
    readonly property ComandaBoardModel board: scope.comandaBoard

    BoardGeometry { id: geometry; width: list.width }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ComandasFilterBar {
            objectName: "boardFilterBar"
            visible: root.board.showFilterBar
            board: root.board
            Layout.fillWidth: true
            Layout.margins: 12
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: root.board.loading
                running: visible
                implicitWidth: 48
                implicitHeight: 48
            }
            ErrorState {
                anchors.fill: parent
                visible: root.board.errorText !== ""
                title: L10n.t.sErrorAlCargarComandas
                message: root.board.errorText
            }
            EmptyState {
                objectName: "boardEmpty"
                anchors.fill: parent
                visible: root.board.empty
                iconName: "receipt"
                title: L10n.t.sNoHayComandas
                message: L10n.t.sLasComandasApareceranAquiCuandoSeRealicenPedidos
            }

            ListView {
                id: list
                objectName: "boardList"
                anchors.fill: parent
                visible: !root.board.loading && root.board.errorText === "" && !root.board.empty
                clip: true
                model: root.board
                spacing: 0
                reuseItems: false
                // A plain item as the delegate: the view deletes its delegates in place, and a layout
                // deleted there is told of its children's visibility while half destroyed (a crash
                // when a till signs out after showing the board).
                delegate: Item {
                    id: group
                    required property int index
                    required property string areaId
                    required property string areaName
                    required property ComandaCardListModel cards
                    width: ListView.view.width
                    height: groupColumn.implicitHeight

                    ColumnLayout {
                        id: groupColumn
                        width: parent.width
                        spacing: 0

                        RowLayout {
                            Layout.leftMargin: 12
                            Layout.rightMargin: 12
                            Layout.topMargin: group.index === 0 ? 12 : 16
                            Layout.bottomMargin: 8
                            spacing: 6
                            NamedIcon { name: "place"; color: BrixoTheme.primary; size: 20 }
                            Text {
                                Layout.fillWidth: true
                                text: group.areaName
                                elide: Text.ElideRight
                                font: BrixoTheme.titleMedium
                                color: BrixoTheme.onSurface
                            }
                        }

                        Flow {
                            id: flow
                            Layout.fillWidth: true
                            Layout.leftMargin: 12
                            Layout.rightMargin: 12
                            Layout.bottomMargin: 12
                            spacing: 12
                            Repeater {
                                model: group.cards
                                delegate: Item {
                                    id: slot
                                    required property int index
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
                                    objectName: "card_" + comandaId
                                    width: root.board.reorderMode ? Math.min(geometry.reorderCardWidth, flow.width)
                                                                  : geometry.cardWidth
                                    height: card.implicitHeight

                                    DropArea {
                                        anchors.fill: parent
                                        keys: [group.areaId]
                                        onDropped: drop => root.board.reorder(group.areaId, drop.source.index, slot.index)
                                    }
                                    ComandaCard {
                                        id: card
                                        width: slot.width
                                        comandaId: slot.comandaId
                                        displayId: slot.displayId
                                        status: slot.status
                                        statusLabel: slot.statusLabel
                                        statusColor: slot.statusColor
                                        areaName: slot.areaName
                                        itemCount: slot.itemCount
                                        items: slot.items
                                        createdAt: slot.createdAt
                                        cancellationReason: slot.cancellationReason
                                        nextStatus: slot.nextStatus
                                        nextLabel: slot.nextLabel
                                        canCancel: slot.canCancel
                                        waitingNote: slot.waitingNote
                                        reorderForm: root.board.reorderMode
                                        board: root.board
                                        Drag.active: dragger.active
                                        Drag.source: slot
                                        Drag.keys: [group.areaId]
                                        Drag.hotSpot.x: width / 2
                                        Drag.hotSpot.y: 20
                                        z: dragger.active ? 10 : 0
                                        DragHandler {
                                            id: dragger
                                            enabled: root.board.reorderMode
                                            onActiveChanged: {
                                                if (active)
                                                    return
                                                card.Drag.drop()
                                                card.x = 0
                                                card.y = 0
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
