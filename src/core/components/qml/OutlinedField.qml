import QtQuick
import QtQuick.Controls
import Brixo.Theme

// The outlined text field of the theme: radius 8; 1 pixel at rest, 2 when focused; error colours when
// the field shows a message. Qt's Material 2 style has no such field. The label stands in the empty field
// and rises onto its top border once the field has the focus or a text, so it stays readable while typing;
// a hint given as placeholderText shows only then.
TextField {
    id: root

    property string label: ""
    property bool hasError: false
    readonly property bool labelRaised: label !== "" && (activeFocus || length > 0 || preeditText !== "")

    // The opaque colour under the field, which the raised label's gap in the border takes.
    function surfaceBehind() {
        for (let item = parent; item; item = item.parent) {
            const fill = item.color
            if (fill !== undefined && fill.a > 0.99)
                return fill
        }
        return BrixoTheme.surface
    }

    font: BrixoTheme.bodyLarge
    color: BrixoTheme.onSurface
    Accessible.name: label !== "" ? label : placeholderText
    // A password field is announced as one and its characters are not spoken; Qt then gives it no name, so
    // the label is its description too.
    Accessible.passwordEdit: echoMode === TextInput.Password || echoMode === TextInput.PasswordEchoOnEdit
    Accessible.description: label !== "" ? label : placeholderText
    // The placeholder stays the label (Qt describes a field by it to screen readers) but is drawn only as a
    // hint of its own, under the raised label.
    placeholderText: label
    placeholderTextColor: label === "" || (labelRaised && placeholderText !== label) ? BrixoTheme.onSurfaceVariant
                                                                                     : "transparent"
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: root.activeFocus ? 2 : 1
        border.color: root.hasError ? BrixoTheme.error
                                    : (root.activeFocus ? BrixoTheme.primary : BrixoTheme.outlineVariant)
    }

    Rectangle {
        objectName: "fieldLabel"
        visible: root.label !== ""
        x: root.labelRaised ? 12 : root.leftPadding
        y: root.labelRaised ? -height / 2
                            : root.topPadding + (root.height - root.topPadding - root.bottomPadding - height) / 2
        width: Math.min(labelText.implicitWidth, root.width - (root.labelRaised ? 32 : root.leftPadding + root.rightPadding))
               + (root.labelRaised ? 8 : 0)
        height: labelText.implicitHeight
        color: root.labelRaised ? root.surfaceBehind() : "transparent"
        Accessible.ignored: true

        Text {
            id: labelText
            x: root.labelRaised ? 4 : 0
            width: parent.width - (root.labelRaised ? 8 : 0)
            text: root.label
            elide: Text.ElideRight
            font.family: BrixoTheme.fontFamily
            font.pixelSize: root.labelRaised ? 12 : root.font.pixelSize
            color: root.hasError ? BrixoTheme.error
                                 : (root.activeFocus ? BrixoTheme.primary : BrixoTheme.onSurfaceVariant)
        }
        Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }
}
