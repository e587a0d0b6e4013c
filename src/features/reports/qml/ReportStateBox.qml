import QtQuick
import QtQuick.Controls
import Brixo.Reports
import Brixo.Theme

// A report component's box while its figure loads or failed, or when it has nothing to show: a spinner,
// the plain error line or the muted empty line, centred in a box of the component's height.
Item {
    id: root

    required property ReportWatch watch
    required property string errorText
    property string emptyText: ""
    property bool empty: false
    // Whether the box stands in for the content.
    readonly property bool shown: watch.loading || watch.error !== "" || empty

    implicitHeight: 80
    visible: shown

    BusyIndicator {
        anchors.centerIn: parent
        visible: root.watch.loading
        running: visible
    }
    Text {
        anchors.fill: parent
        visible: !root.watch.loading
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: root.watch.error !== "" ? root.errorText : root.emptyText
        font: BrixoTheme.bodyMedium
        color: root.watch.error !== "" ? BrixoTheme.onSurface : BrixoTheme.onSurfaceVariant
    }
}
