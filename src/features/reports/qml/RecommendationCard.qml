import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A recommendation on a box tinted with its priority's colour: its icon, then its title over its text.
Rectangle {
    id: root

    required property var recommendation
    required property color accent

    objectName: "recommendationCard"
    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: Qt.alpha(accent, 0.06)
    border.color: Qt.alpha(accent, 0.2)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 10
            color: Qt.alpha(root.accent, 0.12)
            NamedIcon {
                anchors.centerIn: parent
                name: root.recommendation.icon
                size: 22
                color: root.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            Label {
                objectName: "recommendationTitle"
                Layout.fillWidth: true
                text: root.recommendation.title
                wrapMode: Text.Wrap
                font.bold: true
                color: BrixoTheme.onSurface
            }
            Label {
                objectName: "recommendationDescription"
                Layout.fillWidth: true
                text: root.recommendation.description
                wrapMode: Text.Wrap
                lineHeight: 1.4
                font.pixelSize: 13
                color: BrixoTheme.onSurfaceVariant
            }
        }
    }
}
