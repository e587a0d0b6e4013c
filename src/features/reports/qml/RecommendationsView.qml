import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Reports
import Brixo.Theme

// The recommendation cards of the range by priority under a line that counts the urgent ones; a loader
// while any figure they read loads.
Item {
    id: root

    property alias reports: model.reports
    readonly property alias model: model
    readonly property color red: "#F44336"
    readonly property color orange: "#FF9800"

    RecommendationsModel {
        id: model
        // The reports keep the tab's page while another one shows: the list is followed only here.
        active: root.visible
    }

    BusyIndicator {
        objectName: "recommendationsLoading"
        anchors.centerIn: parent
        visible: model.loading
        running: visible
    }

    Flickable {
        anchors.fill: parent
        visible: !model.loading
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8

            Rectangle {
                objectName: "recommendationsBanner"
                visible: model.bannerKind !== ""
                readonly property color tint: model.bannerKind === "high" ? root.red : root.orange
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                implicitHeight: bannerRow.implicitHeight + 24
                radius: 12
                color: Qt.alpha(tint, 0.08)
                border.color: Qt.alpha(tint, 0.3)
                RowLayout {
                    id: bannerRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    NamedIcon {
                        name: model.bannerKind === "high" ? "priority_high" : "info_outline"
                        size: 24
                        color: parent.parent.tint
                    }
                    Label {
                        objectName: "recommendationsBannerText"
                        Layout.fillWidth: true
                        text: model.bannerText
                        wrapMode: Text.Wrap
                        font.weight: Font.DemiBold
                        color: Qt.alpha(parent.parent.tint, 0.8)
                    }
                }
            }

            RecommendationSection {
                objectName: "highSection"
                Layout.fillWidth: true
                cards: model.high
                iconName: "priority_high"
                title: L10n.t.sAlertasPrioritarias
                accent: root.red
            }
            RecommendationSection {
                objectName: "mediumSection"
                Layout.fillWidth: true
                Layout.topMargin: model.high.length > 0 ? 8 : 0
                cards: model.medium
                iconName: "warning_amber"
                title: L10n.t.sRecomendacionesImportantes
                accent: root.orange
            }
            RecommendationSection {
                objectName: "lowSection"
                Layout.fillWidth: true
                Layout.topMargin: model.high.length + model.medium.length > 0 ? 8 : 0
                cards: model.low
                iconName: "info_outline"
                title: L10n.t.commonInfo
                accent: BrixoTheme.primary
            }
        }
    }
}
