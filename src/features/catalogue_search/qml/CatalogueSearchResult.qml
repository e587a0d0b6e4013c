import QtQuick
import QtQuick.Controls
import Brixo.CatalogueSearch
import Brixo.Components
import Brixo.L10n

// The result of a catalogue search: loading, its error, the empty offer, or the item grid.
Item {
    id: root

    property CatalogueItemsModel search: null
    property string tapHint: ""
    property bool canEdit: false
    property bool canDelete: false
    property string emptyText: ""
    property string createLabel: ""

    signal tapped(int row)
    signal editRequested(int row)
    signal deleteRequested(int row)
    signal createRequested(string code)

    BusyIndicator {
        anchors.centerIn: parent
        visible: root.search ? root.search.loading : false
        running: visible
        implicitWidth: 64
        implicitHeight: 64
    }
    Label {
        anchors.centerIn: parent
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        visible: root.search ? root.search.errorText !== "" : false
        text: root.search ? root.search.errorText : ""
    }
    EmptyInfo {
        objectName: "catalogueEmptyInfo"
        anchors.centerIn: parent
        visible: root.search ? !root.search.loading && root.search.errorText === "" && root.search.count === 0
                             : false
        iconName: "search_off"
        text: root.emptyText
        hasAction: root.search ? root.search.offersCreate : false
        actionLabel: root.createLabel
        onActionTriggered: root.createRequested(root.search.query)
    }
    InventoryItemGrid {
        objectName: "catalogueGrid"
        anchors.fill: parent
        visible: root.search ? root.search.count > 0 : false
        model: root.search
        tooltip: root.tapHint
        canEdit: root.canEdit
        canDelete: root.canDelete
        onTapped: row => root.tapped(row)
        onEditRequested: row => root.editRequested(row)
        onDeleteRequested: row => root.deleteRequested(row)
    }
}
