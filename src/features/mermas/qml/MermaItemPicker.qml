pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Mermas
import Brixo.Theme

// "Seleccionar …": a search over the list the form held when the picker opened.
DialogFrame {
    id: root

    required property StockItemLists lists
    property string kindLabel: ""
    property var source: []
    property string kind: ""
    // The lists were still on their first read at the opening: the copy is taken once they arrive, and
    // a loading indicator stands in meanwhile.
    property bool waiting: false
    // The list's failure as the copy was taken; empty when it holds items.
    property string failure: ""
    signal chosen(string id, string name, string unitText)

    function openWith(itemKind) {
        kind = itemKind
        waiting = lists.loading(itemKind)
        takeCopy()
        search.text = ""
        open()
    }
    function takeCopy() {
        source = lists.items(kind)
        failure = lists.error(kind)
    }

    Connections {
        target: root.lists
        function onListsChanged() {
            if (root.waiting && !root.lists.loading(root.kind)) {
                root.waiting = false
                root.takeCopy()
            }
        }
    }

    objectName: "mermaItemPickerDialog"
    parent: Overlay.overlay
    title: L10n.t.sSeleccionarArg0(kindLabel)
    subtitle: L10n.t.sBuscaYSeleccionaElArticulo
    sizeClass: Window.width >= 600 ? Geometry.Large : Geometry.Small

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 8
        OutlinedField {
            id: search
            objectName: "mermaPickerSearch"
            Layout.fillWidth: true
            label: L10n.t.sBuscar
        }
        ListView {
            id: list
            objectName: "mermaPickerList"
            Layout.fillWidth: true
            Layout.preferredHeight: 400
            clip: true
            model: root.waiting || root.failure !== "" ? [] : root.lists.search(root.source, search.text)
            delegate: ItemDelegate {
                id: entry
                required property var modelData
                width: ListView.view.width
                text: modelData.name
                // Names are drawn as typed: a button's own label takes "&" for a shortcut mark and hides it.
                contentItem: Text {
                    text: entry.modelData.name
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    font: entry.font
                    color: BrixoTheme.onSurface
                }
                onClicked: {
                    root.chosen(modelData.id, modelData.name, modelData.unitText)
                    root.close()
                }
            }
            BusyIndicator {
                objectName: "mermaPickerLoading"
                anchors.centerIn: parent
                visible: root.waiting
                running: visible
            }
            Text {
                objectName: "mermaPickerError"
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: !root.waiting && root.failure !== ""
                text: L10n.t.sErrorErr(root.failure)
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.error
            }
            Text {
                objectName: "mermaPickerEmpty"
                anchors.centerIn: parent
                visible: !root.waiting && root.failure === "" && list.count === 0
                text: L10n.t.commonNoResults
                font: BrixoTheme.bodyMedium
                color: BrixoTheme.onSurfaceVariant
            }
        }
    }
    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.close()
        }
    ]
}
