import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.CatalogueSearch
import Brixo.Components
import Brixo.L10n

// The outlined search field of a catalogue search; every edit is the search's query at once.
OutlinedField {
    id: root

    property CatalogueItemsModel search: null
    property bool showExport: true
    property bool showScan: false
    // The product search's clear button has none.
    property string clearTooltip: ""
    default property alias trailing: buttons.data

    signal scanRequested()

    objectName: "catalogueSearchField"
    leftPadding: 44
    rightPadding: buttons.implicitWidth + 8
    onTextEdited: if (search) search.query = text

    NamedIcon {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 22
    }
    RowLayout {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        ExportMenuButton {
            visible: root.showExport
            onChosen: format => root.search.exportAs(format)
        }
        ToolButton {
            objectName: "scanButton"
            visible: root.showScan
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.sEscanearCodigoDeBarras
            Accessible.name: ToolTip.text
            contentItem: NamedIcon { name: "qr_code_scanner"; size: 20 }
            onClicked: root.scanRequested()
        }
        ToolButton {
            objectName: "clearSearchButton"
            ToolTip.visible: hovered && root.clearTooltip !== ""
            ToolTip.text: root.clearTooltip
            Accessible.name: root.clearTooltip !== "" ? root.clearTooltip : L10n.t.commonClearSearch
            contentItem: NamedIcon { name: "clear"; size: 20 }
            onClicked: {
                root.clear()
                if (root.search) root.search.clear()
            }
        }
    }
}
