import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.Reports

// A report view's body over its report: a large wait, the failure under the view's title without a retry,
// or the content, a scrolling column.
Item {
    id: root

    required property ReportWatch watch
    required property string errorTitle
    property Component content: null

    BusyIndicator {
        objectName: "reportLoading"
        anchors.centerIn: parent
        width: 64
        height: 64
        visible: root.watch.loading
        running: visible
    }
    ErrorState {
        objectName: "reportError"
        anchors.fill: parent
        visible: !root.watch.loading && root.watch.error !== ""
        title: root.errorTitle
        message: root.watch.error
    }
    Flickable {
        id: scroller
        anchors.fill: parent
        visible: root.watch.ready
        contentWidth: width
        contentHeight: contentLoader.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Loader {
            id: contentLoader
            x: 16
            y: 16
            width: scroller.width - 32
            active: root.watch.ready
            sourceComponent: root.content
        }
    }
}
