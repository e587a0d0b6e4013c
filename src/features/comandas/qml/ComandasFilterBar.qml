pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Comandas
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The board's status chips and, except for an area worker, its area selector.
RowLayout {
    id: root

    required property ComandaBoardModel board
    readonly property ComandasFilterNotifier filter: board.filter
    readonly property bool compact: width < 1024

    spacing: 12

    Flickable {
        Layout.fillWidth: true
        Layout.preferredHeight: 40
        contentWidth: chips.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Row {
            id: chips
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            Repeater {
                model: root.filter.statusLabels
                delegate: BrixoFilterChip {
                    required property int index
                    required property string modelData
                    objectName: "statusChip" + index
                    label: modelData
                    // The first chip, all statuses, reads the same word in every language; a screen reader
                    // says it in the user's.
                    Accessible.name: index === 0 ? L10n.t.sTodas : modelData
                    iconName: root.filter.statusIcons[index]
                    selected: root.filter.status === index
                    onSelectedRequested: root.filter.chooseStatus(index)
                }
            }
        }
    }

    ProgressBar {
        visible: root.board.showAreaSelector && root.board.areasLoading
        Layout.preferredWidth: 180
        indeterminate: true
    }
    ComboBox {
        Accessible.name: displayText
        id: areaSelector
        objectName: "areaSelector"
        visible: root.board.showAreaSelector && !root.board.areasLoading && root.board.areaChoices.length > 0
        Layout.preferredWidth: root.compact ? implicitWidth : 180
        textRole: "name"
        valueRole: "id"
        model: [{ id: "", name: L10n.t.sTodas }].concat(root.board.areaChoices)
        currentIndex: Math.max(0, indexOfValue(root.filter.areaId))
        onActivated: root.filter.chooseArea(currentValue)
        ToolTip.text: L10n.t.productAreaLabel
        ToolTip.visible: hovered
    }
}
