import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Theme

// The kit's button: primary, ghost or outline; small, medium or large; a loading state that ignores
// presses; fit or fill width. A disabled button is drawn in the neutral disabled colours at full opacity, so
// that its label keeps a contrast of at least 3:1 in both themes.
AbstractButton {
    id: root

    enum Variant { Primary, Ghost, Outline }
    enum Size { Small, Medium, Large }

    property int variant: BrixoButton.Primary
    property int size: BrixoButton.Medium
    property string iconName: ""
    property bool loading: false
    property bool fillWidth: false
    property color fill: BrixoTheme.primaryContainer
    // On the light theme's primary container the scheme's own label colour reaches only 4.57:1, which drawn
    // text falls below: labels there are white.
    property color ink: BrixoTheme.dark ? BrixoTheme.onPrimaryContainer : BrixoTheme.onPrimary
    readonly property color contentColor: !enabled ? BrixoTheme.outline
                                          : variant === BrixoButton.Primary ? ink : BrixoTheme.primary

    signal activated()

    onClicked: if (!loading) activated()
    // Icon-only buttons are named by whoever uses them; a labelled one by its label.
    Accessible.role: Accessible.Button
    Accessible.name: text
    Layout.fillWidth: fillWidth
    focusPolicy: Qt.StrongFocus
    horizontalPadding: size === BrixoButton.Small ? 12 : (size === BrixoButton.Large ? 28 : 24)
    verticalPadding: size === BrixoButton.Small ? 6 : (size === BrixoButton.Large ? 16 : 12)
    font: BrixoTheme.labelLarge

    background: Rectangle {
        radius: 8
        color: root.variant === BrixoButton.Primary
               ? (root.enabled ? root.fill : BrixoTheme.surfaceContainerHighest)
               : (root.down || root.hovered ? Qt.alpha(BrixoTheme.primary, 0.08) : "transparent")
        border.width: root.variant === BrixoButton.Outline ? 1 : 0
        border.color: BrixoTheme.outline
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: Math.max(row.implicitHeight, 20)

        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 8
            visible: !root.loading

            NamedIcon {
                visible: root.iconName !== ""
                name: root.iconName
                size: 18
                color: root.contentColor
            }
            Text {
                text: root.text
                font: root.font
                color: root.contentColor
                elide: Text.ElideRight
            }
        }

        BusyIndicator {
            anchors.centerIn: parent
            visible: root.loading
            running: root.loading
            implicitWidth: 20
            implicitHeight: 20
        }
    }
}
