import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// One topic of the manual: title, description, numbered steps, tips, the module and role chips and the
// limitations block, each part only when the topic has it.
Rectangle {
    id: card

    // title, icon, description, steps, tips, limitations, moduleLabel and roleLabels.
    required property var topic

    component Chip: Rectangle {
        id: chip
        property string iconName
        property string text
        property color foreground
        radius: 12
        implicitWidth: chipRow.implicitWidth + 16
        implicitHeight: chipRow.implicitHeight + 8
        RowLayout {
            id: chipRow
            anchors.centerIn: parent
            spacing: 4
            NamedIcon { name: chip.iconName; size: 14; color: chip.foreground }
            Label { text: chip.text; font: BrixoTheme.labelMedium; color: chip.foreground }
        }
    }
    component Bullet: RowLayout {
        id: bullet
        property string text
        property color bulletColor: BrixoTheme.primary
        Layout.fillWidth: true
        spacing: 8
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 8
            width: 6; height: 6; radius: 3
            color: bullet.bulletColor
        }
        Label {
            Layout.fillWidth: true
            text: bullet.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurface
        }
    }

    objectName: "manualTopicCard"
    implicitHeight: content.implicitHeight + 32
    radius: 12
    color: BrixoTheme.surfaceContainerLow
    border.color: BrixoTheme.outlineVariant

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            NamedIcon { name: card.topic.icon; color: BrixoTheme.primary }
            Label {
                Layout.fillWidth: true
                text: card.topic.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: BrixoTheme.titleMedium
                color: BrixoTheme.onSurface
            }
        }
        Label {
            Layout.fillWidth: true
            text: card.topic.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
        }

        ColumnLayout {
            objectName: "topicSteps"
            Layout.fillWidth: true
            visible: card.topic.steps.length > 0
            spacing: 6
            Label { text: L10n.t.sPasos; font.bold: true; font.pixelSize: BrixoTheme.titleMedium.pixelSize
                    color: BrixoTheme.onSurface }
            Repeater {
                model: card.topic.steps
                delegate: RowLayout {
                    id: step
                    required property int index
                    required property string modelData
                    Layout.fillWidth: true
                    spacing: 4
                    Label {
                        Layout.alignment: Qt.AlignTop
                        text: (step.index + 1) + ". "
                        font: BrixoTheme.bodyMedium
                        color: BrixoTheme.primary
                    }
                    Label {
                        Layout.fillWidth: true
                        text: step.modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: BrixoTheme.bodyMedium
                        color: BrixoTheme.onSurface
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "topicTips"
            Layout.fillWidth: true
            visible: card.topic.tips.length > 0
            spacing: 6
            Label { text: L10n.t.sConsejos; font.bold: true; font.pixelSize: BrixoTheme.titleMedium.pixelSize
                    color: BrixoTheme.onSurface }
            Repeater {
                model: card.topic.tips
                delegate: Bullet { required property string modelData; text: modelData }
            }
        }

        Flow {
            objectName: "topicChips"
            Layout.fillWidth: true
            visible: card.topic.moduleLabel !== "" || card.topic.roleLabels.length > 0
            spacing: 8
            Chip {
                visible: card.topic.moduleLabel !== ""
                iconName: "extension"
                text: card.topic.moduleLabel
                color: BrixoTheme.secondaryContainer
                foreground: BrixoTheme.onSecondaryContainer
            }
            Repeater {
                model: card.topic.roleLabels
                delegate: Chip {
                    required property string modelData
                    iconName: "badge"
                    text: modelData
                    color: BrixoTheme.primaryContainer
                    foreground: BrixoTheme.onPrimaryContainer
                }
            }
        }

        Rectangle {
            objectName: "topicLimitations"
            Layout.fillWidth: true
            visible: card.topic.limitations.length > 0
            implicitHeight: limitations.implicitHeight + 24
            radius: 8
            color: Qt.rgba(BrixoTheme.error.r, BrixoTheme.error.g, BrixoTheme.error.b, 0.08)
            border.color: Qt.rgba(BrixoTheme.error.r, BrixoTheme.error.g, BrixoTheme.error.b, 0.4)
            ColumnLayout {
                id: limitations
                anchors.fill: parent
                anchors.margins: 12
                spacing: 6
                RowLayout {
                    spacing: 8
                    NamedIcon { name: "warning_amber"; size: 20; color: BrixoTheme.error }
                    Label { text: L10n.t.sLimitaciones; font.bold: true; color: BrixoTheme.error }
                }
                Repeater {
                    model: card.topic.limitations
                    delegate: Bullet {
                        required property string modelData
                        text: modelData
                        bulletColor: BrixoTheme.error
                    }
                }
            }
        }
    }
}
