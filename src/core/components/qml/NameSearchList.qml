pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// A management list searched by name: the search field, then the loading, error or empty state, or the
// rows, each with its name and a menu of edit and delete. The field starts empty each time it is built.
ColumnLayout {
    id: root

    required property var model
    property var search: null
    property string hint: ""
    property string clearTooltip: ""
    property string errorTitle: ""
    property string emptyIcon: "inbox"
    property string emptyTitle: ""
    property string emptyMessage: ""
    property string emptyObjectName: ""

    signal openRequested(int row)
    signal editRequested(int row)
    signal deleteRequested(int row)

    spacing: 8

    OutlinedField {
        id: field
        objectName: "nameSearchField"
        Layout.fillWidth: true
        Layout.margins: 16
        Layout.bottomMargin: 0
        label: root.hint
        leftPadding: 44
        rightPadding: 48
        onTextEdited: if (root.search) root.search.text = text

        NamedIcon {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 22
            color: BrixoTheme.onSurfaceVariant
        }
        ToolButton {
            objectName: "clearSearchButton"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            ToolTip.visible: hovered && root.clearTooltip !== ""
            ToolTip.text: root.clearTooltip
            Accessible.name: root.clearTooltip !== "" ? root.clearTooltip : L10n.t.commonClearSearch
            contentItem: NamedIcon { name: "clear"; size: 20; color: BrixoTheme.onSurfaceVariant }
            onClicked: {
                field.clear()
                if (root.search) root.search.clear()
            }
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        BusyIndicator {
            anchors.centerIn: parent
            width: 64
            height: 64
            running: root.model.loading
            visible: root.model.loading
        }
        ErrorState {
            anchors.fill: parent
            visible: !root.model.loading && root.model.error !== ""
            title: root.errorTitle
            message: root.model.error
        }
        EmptyState {
            objectName: root.emptyObjectName
            anchors.fill: parent
            visible: !root.model.loading && root.model.error === "" && root.model.count === 0
            iconName: root.emptyIcon
            title: root.emptyTitle
            message: root.emptyMessage
        }
        ListView {
            objectName: "nameList"
            anchors.fill: parent
            visible: root.model.count > 0
            clip: true
            model: root.model
            bottomMargin: 88
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string name

                objectName: "nameRow"
                width: ListView.view.width
                height: 56
                leftPadding: 16
                rightPadding: 8
                onClicked: root.openRequested(index)
                background: Rectangle {
                    color: row.hovered ? Qt.alpha(BrixoTheme.onSurface, 0.04) : "transparent"
                    Rectangle {
                        visible: row.index > 0
                        width: parent.width
                        height: 1
                        color: BrixoTheme.outlineVariant
                    }
                }
                contentItem: RowLayout {
                    spacing: 8
                    Label {
                        Layout.fillWidth: true
                        text: row.name
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: BrixoTheme.bodyLarge
                        color: BrixoTheme.onSurface
                    }
                    ToolButton {
                        objectName: "rowMenuButton"
                        Accessible.name: L10n.t.commonMoreOptions
                        onClicked: menu.open()
                        contentItem: NamedIcon { name: "more_vert"; size: 20; color: BrixoTheme.onSurfaceVariant }
                        Menu {
                            id: menu
                            MenuItem { height: 48; Accessible.name: text; text: L10n.t.commonEdit; onTriggered: root.editRequested(row.index) }
                            MenuItem { height: 48; Accessible.name: text; text: L10n.t.commonDelete; onTriggered: root.deleteRequested(row.index) }
                        }
                    }
                }
            }
        }
    }
}
