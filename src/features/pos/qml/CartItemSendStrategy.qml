import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.L10n
import Brixo.Pos
import Brixo.Theme

// When a line goes to its preparation area. A choice is asked of the owner, who answers through
// respond(true|false); then the dropdown follows the line again, so a refused choice shows the line's own
// strategy.
ColumnLayout {
    id: root

    // productId, productName, areaId, sendStrategy, dependsOnProductId of the line and of every cart line.
    property var line: ({})
    property var cartLines: []
    // A comanda holding the product has started: the timing is fixed.
    property bool locked: false
    readonly property bool hasArea: (line.areaId ?? "") !== ""
    readonly property var options: PosRules.strategyOptions(line, cartLines)
    readonly property string current: PosRules.currentStrategyOption(line)

    signal sendStrategyChanged(string productId, string strategy, string dependsOnProductId, var respond)

    function indexOfCurrent() {
        for (let i = 0; i < options.length; ++i)
            if (options[i].value === current)
                return i
        return -1
    }
    function labelOf(option) {
        if (option.value === "notSent")
            return L10n.t.sNoMarchado
        if (option.value === "immediate")
            return L10n.t.sMarcharInmediatamente
        return L10n.t.sEsperarAArg0(option.productName)
    }
    function choose(index) {
        const choice = PosRules.strategyChoice(options[index].value, cartLines)
        if (choice.strategy === undefined)
            return
        root.sendStrategyChanged(line.productId, choice.strategy, choice.dependsOnProductId,
                                 () => dropdown.currentIndex = Qt.binding(() => root.indexOfCurrent()))
    }

    spacing: 4

    Label {
        objectName: "noRush"
        visible: !root.hasArea
        text: L10n.t.sNoMarcha
        font.pixelSize: 12
        color: BrixoTheme.onSurfaceVariant
    }

    ComboBox {
        Accessible.name: displayText
        id: dropdown
        objectName: "sendStrategy"
        Layout.fillWidth: true
        visible: root.hasArea
        enabled: !root.locked
        model: root.options.map(option => root.labelOf(option))
        currentIndex: root.indexOfCurrent()
        displayText: currentIndex < 0 ? L10n.t.sMarcha : currentText
        onActivated: index => root.choose(index)
        // A new list of choices (a line added to the cart) puts the box back on its first entry, over the
        // binding's value: the line's own timing is shown again.
        onModelChanged: currentIndex = Qt.binding(() => root.indexOfCurrent())
    }

    Rectangle {
        id: chip
        readonly property string strategy: root.line.sendStrategy ?? "notSent"
        readonly property color tone: strategy === "afterProductReady" ? "#8E24AA"
                                      : (strategy === "immediate" ? BrixoTheme.primary : BrixoTheme.outline)
        visible: root.hasArea
        implicitWidth: chipText.implicitWidth + 16
        implicitHeight: chipText.implicitHeight + 6
        radius: 12
        color: Qt.alpha(tone, 0.1)
        Label {
            id: chipText
            objectName: "strategyChip"
            anchors.centerIn: parent
            text: PosRules.strategyChipText(chip.strategy) || L10n.t.sNoMarchado
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: chip.tone
        }
    }
}
