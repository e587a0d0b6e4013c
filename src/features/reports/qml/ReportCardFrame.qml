import QtQuick
import Brixo.Reports
import Brixo.Theme

// The frame of the report cards: the surface with a faint border, or the green frame of a card with
// nothing to report.
Rectangle {
    id: root

    property bool success: false
    default property alias content: inner.data

    implicitHeight: inner.childrenRect.height + 32
    radius: 12
    color: success ? Qt.alpha(ReportRules.green, 0.08) : BrixoTheme.surface
    border.width: 1
    border.color: success ? Qt.alpha(ReportRules.green, 0.3) : Qt.alpha(BrixoTheme.outlineVariant, 0.3)

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 16
    }
}
