pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Pos

// The open carts as a scrolling row of tabs with the add button at its end. A tab's remove action asks
// first; the cart goes once the question is answered, and the tab bar does not wait for it.
Flickable {
    id: root

    required property PosServices services
    property var instances: []
    property int activeIndex: 0
    property SnackbarHost snackbars: null
    readonly property alias removeQuestion: removeQuestion

    objectName: "cartTabsBar"
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    implicitHeight: 52
    contentWidth: tabs.implicitWidth
    contentHeight: height

    Row {
        id: tabs
        height: root.height
        spacing: 8

        Repeater {
            model: root.instances
            delegate: Item {
                id: entry

                required property var modelData
                required property int index

                implicitWidth: tab.implicitWidth
                width: implicitWidth
                height: tabs.height

                CartInstanceTab {
                    id: tab
                    objectName: "cartTab_" + entry.index
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.modelData.name
                    active: entry.index === root.activeIndex
                    deletable: root.services.canRemoveTab(entry.modelData.id, root.instances.length)
                    ToolTip.visible: hover.hovered
                    ToolTip.text: entry.modelData.id === "" ? L10n.t.sInstanciaPrincipalNoSePuedeEliminar
                                                             : "Instancia " + entry.modelData.name
                    onSelected: root.services.selectTab(entry.modelData.id)
                    onDeleteRequested: removeQuestion.ask(entry.modelData.id)
                    HoverHandler { id: hover }
                }
            }
        }
        AddCartInstance {
            anchors.verticalCenter: parent.verticalCenter
            snackbars: root.snackbars
            onAddInstance: name => root.services.addTab(name)
        }
    }

    BinaryDialog {
        id: removeQuestion

        property string cartId: ""

        function ask(id) {
            cartId = id
            open()
        }

        objectName: "removeCartQuestion"
        destructive: true
        title: L10n.t.sEliminarInstancia
        message: L10n.t.sEstasSeguroDeEliminarLaInstancia
        positiveButton: L10n.t.commonDelete
        negativeButton: L10n.t.commonCancel
        onNegative: close()
        onPositive: {
            close()
            root.services.removeTab(cartId)
        }
    }
}
