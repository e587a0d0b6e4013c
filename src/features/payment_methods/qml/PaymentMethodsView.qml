pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQml.Models
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.PaymentMethods
import Brixo.Theme

// The payment methods: a header with the counts and the cards in their order, which a drag on a card's
// handle changes.
Item {
    id: root

    required property var methods
    required property var commands
    property SnackbarHost snackbars: null

    function showError(message) {
        if (snackbars)
            snackbars.show(message, SnackbarHost.Error)
    }

    PaymentMethodsListModel {
        id: list
        objectName: "paymentMethodsList"
        methods: root.methods
        commands: root.commands
        onFailed: message => root.showError(message)
        onDeleted: confirmDelete.close()
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: list.loading
        visible: list.loading
    }
    ErrorState {
        anchors.fill: parent
        visible: !list.loading && list.error !== ""
        title: L10n.t.sErrorAlCargarMetodosDePago
        message: list.error
    }
    EmptyState {
        objectName: "methodsEmpty"
        anchors.fill: parent
        visible: !list.loading && list.error === "" && list.count === 0
        iconName: "payments"
        title: L10n.t.sNoHayMetodosDePago
        message: L10n.t.sCreaTuPrimerMetodoDePagoParaEmpezar
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        visible: list.count > 0 && list.error === ""

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                objectName: "methodsCount"
                text: list.countText
                font: BrixoTheme.titleMedium
                color: BrixoTheme.onSurface
            }
            Label {
                objectName: "activeMethodsCount"
                text: list.activeCountText
                color: BrixoTheme.primary
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "dragHint"
                text: L10n.t.sArrastraParaReordenar
                color: BrixoTheme.onSurfaceVariant
                font: BrixoTheme.labelSmall
            }
        }
        ListView {
            id: cards
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            bottomMargin: 88
            model: DelegateModel {
                id: visual
                model: list
                delegate: DropArea {
                    id: slot

                    required property int index
                    required property string methodId
                    required property string label
                    required property int iconCode
                    required property color methodColor
                    required property bool requiresEvidence
                    required property bool isBuiltIn
                    required property bool active
                    readonly property int visualIndex: DelegateModel.itemsIndex

                    width: cards.width
                    height: card.implicitHeight
                    onEntered: drag => {
                        const from = (drag.source as PaymentMethodCard).visualIndex
                        if (from !== slot.visualIndex)
                            visual.items.move(from, slot.visualIndex)
                    }

                    PaymentMethodCard {
                        id: card
                        property int visualIndex: slot.visualIndex
                        property int startIndex: -1

                        objectName: "methodCard"
                        width: slot.width
                        anchors.horizontalCenter: slot.horizontalCenter
                        anchors.verticalCenter: slot.verticalCenter
                        methodId: slot.methodId
                        label: slot.label
                        iconCode: slot.iconCode
                        methodColor: slot.methodColor
                        requiresEvidence: slot.requiresEvidence
                        isBuiltIn: slot.isBuiltIn
                        active: slot.active
                        dragTarget: card
                        z: lift
                        Drag.active: dragging
                        Drag.source: card
                        Drag.hotSpot.x: width / 2
                        Drag.hotSpot.y: height / 2

                        onTapped: detail.show(list.methodAt(slot.index))
                        onEditRequested: editor.showEdit(list.methodAt(slot.index))
                        onToggleRequested: list.toggleActive(slot.methodId)
                        onDeleteRequested: {
                            confirmDelete.method = list.methodAt(slot.index)
                            confirmDelete.open()
                        }
                        onDragStarted: startIndex = slot.index
                        onDragEnded: {
                            if (startIndex >= 0 && startIndex !== visualIndex)
                                list.moveFromView(startIndex, visualIndex)
                            startIndex = -1
                        }

                        states: State {
                            when: card.dragging
                            ParentChange { target: card; parent: cards }
                            AnchorChanges {
                                target: card
                                anchors.horizontalCenter: undefined
                                anchors.verticalCenter: undefined
                            }
                        }
                    }
                }
            }
        }
    }

    ResponsiveFloatingButton {
        objectName: "newMethodButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        label: L10n.t.sNuevoMetodo
        onClicked: editor.showNew()
    }

    PaymentMethodEditDialog {
        id: editor
        commands: root.commands
        onFailed: message => root.showError(message)
    }
    PaymentMethodDetailDialog {
        id: detail
        onEditRequested: method => editor.showEdit(method)
    }
    BinaryDialog {
        id: confirmDelete
        property var method: ({})
        objectName: "deleteMethodDialog"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarMetodoDePago
        message: L10n.t.sEliminarArg0LasVentasExistentesMantendranSuMetodo(method.label ?? "")
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: list.deleteMethod(method.id)
    }
}
