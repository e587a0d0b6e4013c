import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// A framed box of equal chips, one per value (its position plus one), those of the selection highlighted;
// a tap toggles the chip's value. With nothing selected the hint line follows.
Rectangle {
    id: root

    property string title: ""
    property string infoTitle: title
    property string infoText: ""
    property var labels: []
    property var selection: []
    property string emptyHint: ""

    signal toggled(int value)

    implicitHeight: column.implicitHeight + 24
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: BrixoTheme.outline

    TextMetrics {
        id: widest
        font: BrixoTheme.labelMedium
        text: root.labels.reduce((longest, label) => label.length > longest.length ? label : longest, "")
    }

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: root.title
                font: BrixoTheme.labelLarge
                color: BrixoTheme.onSurface
            }
            InfoIcon { title: root.infoTitle; message: root.infoText }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: root.labels
                delegate: Rectangle {
                    id: chip
                    required property int index
                    required property string modelData
                    readonly property bool chosen: root.selection.indexOf(index + 1) >= 0
                    objectName: "scheduleChip" + (index + 1)
                    width: widest.advanceWidth + 40
                    height: 32
                    radius: 8
                    color: chosen ? BrixoTheme.secondaryContainer : "transparent"
                    border.width: 1
                    border.color: chosen ? BrixoTheme.secondaryContainer : BrixoTheme.outlineVariant
                    Text {
                        anchors.centerIn: parent
                        text: chip.modelData
                        font: BrixoTheme.labelMedium
                        color: chip.chosen ? BrixoTheme.onSecondaryContainer : BrixoTheme.onSurfaceVariant
                    }
                    TapHandler { onTapped: root.toggled(chip.index + 1) }
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: chip.modelData
                    Accessible.checked: chip.chosen
                    Accessible.onPressAction: root.toggled(chip.index + 1)
                }
            }
        }
        Text {
            objectName: "scheduleHint"
            visible: root.emptyHint !== ""
            text: root.emptyHint
            font.pixelSize: 12
            color: BrixoTheme.error
        }
    }
}
