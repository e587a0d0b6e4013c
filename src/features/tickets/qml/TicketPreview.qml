import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import Brixo.Components
import Brixo.Theme
import Brixo.Tickets

// The sample ticket on a strip of paper 280 px wide, in monospace, line by line as the model gives it.
Item {
    id: root

    required property TicketPreviewModel preview

    objectName: "ticketPreview"
    implicitWidth: 280
    implicitHeight: lines.implicitHeight + 40

    // The shadow under the paper; where effects cannot draw, the paper still shows by its border.
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: BrixoTheme.surfaceContainerLowest
        layer.enabled: true
        layer.effect: ElevationEffect { elevation: 2 }
    }
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: BrixoTheme.surfaceContainerLowest
        border.width: 1
        border.color: BrixoTheme.outlineVariant
    }

    Column {
        id: lines
        x: 16
        y: 20
        width: root.width - 32

        Repeater {
            model: root.preview
            delegate: Item {
                id: line

                required property int kind
                required property string text
                required property string amount
                required property string leader
                required property real pixelSize
                required property bool bold
                required property bool centred
                required property real spaceAbove
                required property url imageSource
                required property bool broken

                width: lines.width
                height: shown.item ? shown.item.implicitHeight : 0

                Loader {
                    id: shown
                    width: parent.width
                    sourceComponent: line.kind === TicketPreviewModel.Separator ? dashed
                                   : line.kind === TicketPreviewModel.ItemLine ? thermal
                                   : line.kind === TicketPreviewModel.TotalRow ? total
                                   : line.kind === TicketPreviewModel.Image ? logo : plain
                }
                Component {
                    id: dashed
                    DashedLine { color: BrixoTheme.onSurfaceVariant }
                }
                Component {
                    id: thermal
                    PreviewThermalLine {
                        label: line.text
                        leader: line.leader
                        amount: line.amount
                    }
                }
                Component {
                    id: total
                    PreviewTotalRow {
                        label: line.text
                        amount: line.amount
                    }
                }
                Component {
                    id: plain
                    Item {
                        implicitHeight: body.implicitHeight + line.spaceAbove
                        Text {
                            id: body
                            y: line.spaceAbove
                            width: parent.width
                            text: line.text
                            wrapMode: Text.Wrap
                            horizontalAlignment: line.centred ? Text.AlignHCenter : Text.AlignLeft
                            font.family: "monospace"
                            font.pixelSize: line.pixelSize
                            font.bold: line.bold
                            lineHeight: 1.4
                            color: BrixoTheme.onSurface
                        }
                    }
                }
                Component {
                    id: logo
                    Item {
                        implicitHeight: 68
                        Image {
                            visible: !line.broken
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 64
                            height: 64
                            fillMode: Image.PreserveAspectFit
                            source: line.imageSource
                        }
                        NamedIcon {
                            objectName: "previewBrokenLogo"
                            visible: line.broken
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 8
                            name: "broken_image"
                            size: 48
                            color: BrixoTheme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
