import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Shell
import Brixo.Theme

// The strip under the root page's content while an installer downloads: the progress, a close button and
// the download's cancel. It takes no space otherwise.
Rectangle {
    id: root

    property var updates: null

    objectName: "updateBanner"
    visible: bannerModel.shown
    implicitHeight: visible ? row.implicitHeight + 16 : 0
    height: implicitHeight
    color: BrixoTheme.primaryContainer

    UpdateBannerModel {
        id: bannerModel
        updates: root.updates
    }

    // Raised over the content above it.
    Rectangle {
        anchors.bottom: parent.top
        width: parent.width
        height: 2
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.alpha(BrixoTheme.shadow, 0.18) }
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12

        NamedIcon {
            name: "update"
            size: 22
            color: BrixoTheme.onPrimaryContainer
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                objectName: "updateBannerText"
                Layout.fillWidth: true
                text: bannerModel.text
                // On a phone the percentage goes to a second line rather than out of sight.
                wrapMode: Text.Wrap
                font: BrixoTheme.labelLarge
                color: BrixoTheme.onPrimaryContainer
            }
            ProgressBar {
                objectName: "updateBannerProgress"
                Layout.fillWidth: true
                implicitHeight: 4
                indeterminate: !bannerModel.determinate
                value: bannerModel.progress
            }
        }
        ToolButton {
            objectName: "updateBannerClose"
            ToolTip.text: L10n.t.commonCloseBanner
            ToolTip.visible: hovered
            onClicked: bannerModel.dismiss()
            contentItem: NamedIcon { name: "close"; size: 20; color: BrixoTheme.onPrimaryContainer }
        }
        BrixoButton {
            objectName: "updateBannerCancel"
            // Filled: the kit's ghost ink is the primary colour, too faint on the primary container.
            variant: BrixoButton.Primary
            size: BrixoButton.Small
            fill: BrixoTheme.primary
            ink: BrixoTheme.onPrimary
            text: L10n.t.commonCancel
            onActivated: bannerModel.cancel()
        }
    }
}
