import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.SyncMode

// The server PC's dashboard of server mode: the server card and the metrics card, and the connected
// devices. From 1024 px two equal columns, devices on the right; narrower, one list.
Item {
    id: root

    property var syncServer: null
    property var settings: null
    property SnackbarHost snackbars: null
    // The data file whose size shows; this PC's own when not set.
    property alias databaseFile: statusModel.databaseFile
    readonly property alias model: statusModel
    readonly property bool wide: width >= 1024

    SyncModeModel {
        id: statusModel
        objectName: "syncModeModel"
        syncServer: root.syncServer
        settings: root.settings
        onFailed: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
        onDeviceDisconnected: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Info) }
        Component.onCompleted: load()
    }

    Flickable {
        id: scroll
        objectName: "syncModeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: columns.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        GridLayout {
            id: columns
            x: 16
            y: 16
            width: scroll.width - 32
            columns: root.wide ? 2 : 1
            columnSpacing: 16
            rowSpacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 16
                ServerInfoCard {
                    Layout.fillWidth: true
                    model: statusModel
                    onRenameRequested: nameDialog.show(statusModel.localServerName)
                }
                SyncMetricsCard {
                    Layout.fillWidth: true
                    model: statusModel
                }
            }
            ConnectedDevicesCard {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                model: statusModel
            }
        }
    }

    EditServerNameDialog {
        id: nameDialog
        parent: Overlay.overlay
        settings: root.settings
        snackbars: root.snackbars
    }
}
