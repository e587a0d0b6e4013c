import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The colour field: eight preset swatches and a button for a custom colour. Values are ARGB integers.
ColumnLayout {
    id: root

    property double colorValue: 0
    signal changed(double value)

    spacing: 8

    Text {
        text: L10n.t.commonColor
        font: BrixoTheme.labelLarge
        color: BrixoTheme.onSurface
    }

    Flow {
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: editor.presets
            delegate: Rectangle {
                id: swatch

                required property double modelData
                readonly property bool selected: modelData === root.colorValue

                objectName: "swatch" + modelData
                width: 32
                height: 32
                radius: 16
                color: editor.colorOf(modelData)
                border.width: 3
                border.color: selected ? BrixoTheme.onSurface : "transparent"
                NamedIcon {
                    anchors.centerIn: parent
                    visible: swatch.selected
                    name: "check"
                    size: 16
                    color: "white"
                }
                TapHandler { onTapped: root.changed(swatch.modelData) }
                Accessible.role: Accessible.RadioButton
                Accessible.name: color.toString()
                Accessible.checked: swatch.selected
                Accessible.onPressAction: root.changed(swatch.modelData)
            }
        }

        Rectangle {
            objectName: "customColor"
            width: 32
            height: 32
            radius: 16
            color: "transparent"
            border.width: 3
            border.color: BrixoTheme.onSurface
            Shape {
                anchors.fill: parent
                anchors.margins: 5
                layer.enabled: true
                layer.samples: 4
                ShapePath {
                    strokeWidth: 0
                    strokeColor: "transparent"
                    fillGradient: ConicalGradient {
                        centerX: 11
                        centerY: 11
                        GradientStop { position: 0.0; color: "#FF0000" }
                        GradientStop { position: 0.17; color: "#FFFF00" }
                        GradientStop { position: 0.33; color: "#00FF00" }
                        GradientStop { position: 0.5; color: "#00FFFF" }
                        GradientStop { position: 0.67; color: "#0000FF" }
                        GradientStop { position: 0.83; color: "#FF00FF" }
                        GradientStop { position: 1.0; color: "#FF0000" }
                    }
                    PathAngleArc { centerX: 11; centerY: 11; radiusX: 11; radiusY: 11; startAngle: 0; sweepAngle: 360 }
                }
            }
            NamedIcon { anchors.centerIn: parent; name: "palette"; size: 14; color: Qt.rgba(1, 1, 1, 0.9) }
            HoverHandler { id: customHover }
            ToolTip.visible: customHover.hovered
            ToolTip.text: L10n.t.commonCustomColor
            Accessible.role: Accessible.Button
            Accessible.name: ToolTip.text
            TapHandler {
                onTapped: {
                    editor.start(root.colorValue)
                    dialog.open()
                }
            }
        }
    }

    ColorEditor { id: editor }

    DialogFrame {
        id: dialog

        sizeClass: Geometry.Small
        title: L10n.t.commonCustomColor
        parent: Overlay.overlay
        onFinished: value => { if (value !== undefined) root.changed(value) }

        ColumnLayout {
            width: parent.width
            spacing: 0

            Text { text: L10n.t.commonHue; font: BrixoTheme.labelMedium; color: BrixoTheme.onSurface }
            Rectangle {
                id: hueBar
                objectName: "hueBar"
                Layout.fillWidth: true
                Layout.topMargin: 4
                implicitHeight: 24
                radius: 12
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.0; color: "#FF0000" }
                    GradientStop { position: 1 / 6; color: "#FFFF00" }
                    GradientStop { position: 2 / 6; color: "#00FF00" }
                    GradientStop { position: 3 / 6; color: "#00FFFF" }
                    GradientStop { position: 4 / 6; color: "#0000FF" }
                    GradientStop { position: 5 / 6; color: "#FF00FF" }
                    GradientStop { position: 1.0; color: "#FF0000" }
                }
                Rectangle {
                    x: editor.hue / 360 * hueBar.width - 6
                    width: 12
                    height: parent.height
                    radius: 6
                    color: "white"
                    border.width: 2
                    border.color: Qt.rgba(0, 0, 0, 0.54)
                }
                DragHandler {
                    target: null
                    onCentroidChanged: if (active) editor.dragHue(centroid.position.x, hueBar.width)
                }
            }
            Rectangle {
                id: area
                objectName: "saturationValue"
                Layout.fillWidth: true
                Layout.topMargin: 16
                implicitHeight: 160
                radius: 12
                clip: true
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.0; color: "white" }
                    GradientStop { position: 1.0; color: editor.pureHue }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: "transparent" }
                        GradientStop { position: 1.0; color: "black" }
                    }
                }
                Rectangle {
                    x: editor.saturation * area.width - 8
                    y: (1 - editor.value) * 160 - 8
                    width: 16
                    height: 16
                    radius: 8
                    color: editor.color
                    border.width: 2
                    border.color: "white"
                }
                DragHandler {
                    target: null
                    onCentroidChanged: if (active)
                        editor.dragSaturationValue(centroid.position.x, centroid.position.y, area.width, 160)
                }
            }
            RowLayout {
                Layout.topMargin: 16
                spacing: 12
                Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 20
                    color: editor.color
                    border.color: BrixoTheme.outlineVariant
                }
                Text {
                    objectName: "colorCode"
                    text: editor.code
                    font.family: "monospace"
                    color: BrixoTheme.onSurface
                }
            }
        }

        actions: [
            BrixoButton {
                variant: BrixoButton.Ghost
                text: L10n.t.commonCancel
                onActivated: dialog.finish(undefined)
            },
            BrixoPrimaryButton {
                text: L10n.t.commonSelect
                onActivated: dialog.finish(editor.argb)
            }
        ]
    }
}
