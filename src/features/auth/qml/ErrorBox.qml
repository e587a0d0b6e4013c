import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A failure shown on a start-up page: an error icon and the text in the error colour.
Rectangle {
    id: box

    property string text: ""

    visible: text !== ""
    implicitHeight: row.implicitHeight + 24
    radius: 8
    color: Qt.alpha(BrixoTheme.error, 0.08)
    border.width: 1
    border.color: Qt.alpha(BrixoTheme.error, 0.3)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        NamedIcon { name: "error_outline"; size: 20; color: BrixoTheme.error }
        Text {
            objectName: "errorText"
            Layout.fillWidth: true
            text: box.text
            wrapMode: Text.Wrap
            color: BrixoTheme.error
            font: BrixoTheme.bodyMedium
        }
    }
}
