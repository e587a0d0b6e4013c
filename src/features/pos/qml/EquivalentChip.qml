import QtQuick
import QtQuick.Controls
import Brixo.Theme

// One "CODE: amount" entry of the payment dialog's equivalents.
Rectangle {
    required property string modelData

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: 8
    color: BrixoTheme.surfaceContainerHighest

    Label {
        id: label
        anchors.centerIn: parent
        text: parent.modelData
        font.pixelSize: 12
    }
}
