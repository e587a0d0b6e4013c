import QtQuick
import QtQuick.Layouts
import Brixo.Pos

// A cart line's send strategy and note, as the panel and the sheet show them under the line.
ColumnLayout {
    id: root

    required property CartPanelModel panel
    required property string productId
    required property string notes
    required property var strategyLine
    required property bool locked
    // The send-strategy control's reset, called once the notifier answered its choice.
    property var pendingAnswer: null

    spacing: 8

    Connections {
        target: root.panel
        function onSendStrategyAnswered(productId, accepted) {
            if (productId !== root.productId || !root.pendingAnswer)
                return
            const answer = root.pendingAnswer
            root.pendingAnswer = null
            answer(accepted)
        }
    }

    CartItemSendStrategy {
        Layout.fillWidth: true
        line: root.strategyLine
        cartLines: root.panel.strategyLines
        locked: root.locked
        onSendStrategyChanged: (productId, strategy, dependsOnProductId, respond) => {
            root.pendingAnswer = respond
            root.panel.setSendStrategy(productId, strategy, dependsOnProductId)
        }
    }

    CartItemNotes {
        Layout.fillWidth: true
        productId: root.productId
        notes: root.notes
        onNoteEdited: (productId, note) => root.panel.setNotes(productId, note)
    }
}
