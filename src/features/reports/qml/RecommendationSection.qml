import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// One priority's header and its cards; nothing without cards.
ColumnLayout {
    id: root

    property var cards: []
    property string iconName: ""
    property string title: ""
    property color accent: BrixoTheme.primary

    visible: cards.length > 0
    spacing: 8

    RowLayout {
        objectName: "priorityHeader"
        spacing: 8
        NamedIcon { name: root.iconName; size: 18; color: root.accent }
        Label {
            objectName: "priorityTitle"
            text: root.title
            font.bold: true
            color: root.accent
        }
    }
    Repeater {
        model: root.cards
        delegate: RecommendationCard {
            required property var modelData
            Layout.fillWidth: true
            recommendation: modelData
            accent: root.accent
        }
    }
}
