pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.ExpenseCategories
import Brixo.L10n
import Brixo.Theme

// A search box over the run-long categories and the categories it finds; each edit replaces the query,
// which starts empty.
ColumnLayout {
    id: root

    property var state: null
    readonly property alias results: results

    signal selected(var category)

    function clear() { field.clear() }

    spacing: 8

    ExpenseCategoriesModel {
        id: results
        state: root.state
        query: field.text
    }

    OutlinedField {
        id: field
        objectName: "expenseCategorySearchField"
        Layout.fillWidth: true
        Layout.margins: 8
        label: L10n.t.sBuscarCategoria
        leftPadding: 44
        rightPadding: 44
        NamedIcon {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: BrixoTheme.onSurfaceVariant
        }
        ToolButton {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: field.text !== ""
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.commonClearSearch
            Accessible.name: ToolTip.text
            onClicked: field.clear()
            contentItem: NamedIcon { name: "clear"; size: 20; color: BrixoTheme.onSurfaceVariant }
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        BusyIndicator {
            anchors.centerIn: parent
            running: results.loading
            visible: results.loading
        }
        Text {
            anchors.centerIn: parent
            visible: !results.loading && results.error !== ""
            text: results.error
            color: BrixoTheme.error
        }
        EmptyInfo {
            objectName: "expenseCategorySearchEmpty"
            anchors.centerIn: parent
            visible: !results.loading && results.error === "" && results.count === 0
            iconName: "search_off"
            text: L10n.t.sNoSeEncontraronCategorias
        }
        ListView {
            objectName: "expenseCategorySearchResults"
            anchors.fill: parent
            clip: true
            visible: results.count > 0
            model: results
            delegate: ItemDelegate {
                id: hit
                required property int index
                required property string name
                required property double iconCode
                required property color categoryColor
                width: ListView.view.width
                background: Rectangle {
                    color: hit.hovered ? Qt.alpha(BrixoTheme.onSurface, 0.04) : "transparent"
                    Rectangle {
                        visible: hit.index > 0
                        width: parent.width
                        height: 1
                        color: BrixoTheme.outlineVariant
                    }
                }
                contentItem: RowLayout {
                    spacing: 16
                    Rectangle {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        radius: 20
                        color: Qt.alpha(hit.categoryColor, 0.15)
                        BrixoIcon { anchors.centerIn: parent; code: hit.iconCode; size: 20; color: hit.categoryColor }
                    }
                    Label { Layout.fillWidth: true; text: hit.name; elide: Text.ElideRight; color: BrixoTheme.onSurface }
                    NamedIcon { name: "chevron_right"; size: 20; color: BrixoTheme.onSurfaceVariant }
                }
                onClicked: root.selected(results.categoryAt(hit.index))
            }
        }
    }
}
