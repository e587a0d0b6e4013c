import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Forms
import Brixo.L10n
import Brixo.Theme

// A number field bound to a form control: "." or "," as the one decimal separator, `decimals` decimals at
// most (two, as money has), step buttons of one unit.
ColumnLayout {
    id: root

    property FormControl control: null
    property string label: ""
    property bool integer: false
    property int decimals: 2
    property string prefix: ""
    property bool stepButtonsEnabled: true
    property var messages: ({ required: L10n.t.validationRequired, min: L10n.t.validationMinZero })
    // Focus selects the whole text, so typing replaces a value the form wrote by itself.
    property bool selectAllOnFocus: false
    default property alias extra: extraSlot.data
    readonly property string errorText: control && control.touched && control.firstError !== ""
                                        ? (messages[control.firstError] ?? "") : ""
    property alias field: field

    spacing: 4

    function showValue() {
        const shown = NumberInput.text(control ? control.value : undefined, decimals)
        if (NumberInput.parse(field.text, integer) !== NumberInput.parse(shown, integer))
            field.text = shown
        field.accepted = field.text
    }

    Connections {
        target: root.control
        function onValueChanged() { root.showValue() }
    }
    // A dialog kept for the next opening binds the new opening's control: the field shows its value.
    onControlChanged: showValue()
    Component.onCompleted: showValue()

    RowLayout {
        Layout.fillWidth: true
        spacing: 4

        OutlinedField {
            id: field

            property string accepted: ""

            Layout.fillWidth: true
            label: root.label
            hasError: root.errorText !== ""
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            leftPadding: root.prefix === "" ? 16 : 16 + prefixText.implicitWidth + 4
            onTextEdited: {
                const filtered = NumberInput.filter(accepted, text, root.decimals)
                if (filtered !== text)
                    text = filtered
                accepted = text
                if (root.control)
                    root.control.value = NumberInput.parse(text, root.integer)
            }
            onEditingFinished: if (root.control) root.control.touched = true
            // After the press that gave the focus has placed the cursor.
            onActiveFocusChanged: if (activeFocus && root.selectAllOnFocus) Qt.callLater(selectAll)

            Text {
                id: prefixText
                visible: root.prefix !== ""
                text: root.prefix
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                font: field.font
                color: BrixoTheme.onSurfaceVariant
            }
        }

        // A row: a hidden extra (the exchange button with one currency only) takes no room from the field.
        Row {
            id: extraSlot
        }

        ToolButton {
            enabled: root.stepButtonsEnabled
            focusPolicy: Qt.NoFocus
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.commonDecrement
            Accessible.name: ToolTip.text
            onClicked: if (root.control) root.control.value = NumberInput.decrement(root.control.value, root.integer)
            contentItem: NamedIcon { name: "remove_circle_outline"; size: 24; color: BrixoTheme.primary }
        }
        ToolButton {
            enabled: root.stepButtonsEnabled
            focusPolicy: Qt.NoFocus
            ToolTip.visible: hovered
            ToolTip.text: L10n.t.commonIncrement
            Accessible.name: ToolTip.text
            onClicked: if (root.control) root.control.value = NumberInput.increment(root.control.value, root.integer)
            contentItem: NamedIcon { name: "add_circle_outline"; size: 24; color: BrixoTheme.primary }
        }
    }

    Text {
        visible: root.errorText !== ""
        text: root.errorText
        color: BrixoTheme.error
        font: BrixoTheme.labelMedium
    }
}
