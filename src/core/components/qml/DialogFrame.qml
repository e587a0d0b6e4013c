import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The frame of the application's modal dialogs: size class, title, optional subtitle, a scrolling body
// and an action row aligned to the end. Every way of closing calls requestClose; closeFilter may take
// the attempt over (it returns true), as an unsaved-changes guard does.
Popup {
    id: root

    property int sizeClass: Geometry.Medium
    property string title: ""
    // What a screen reader says for the title, where the shown title is the same in every language.
    property string spokenTitle: title
    property string subtitle: ""
    property var closeFilter: null
    default property alias body: bodyColumn.data
    property alias actions: actionRow.data
    readonly property var geometry: Geometry.dialog(sizeClass, parent ? parent.width : 0,
                                                    parent ? parent.height : 0)

    signal finished(var value)

    function requestClose(value) {
        if (closeFilter && closeFilter(value))
            return
        finish(value)
    }
    function finish(value) {
        close()
        finished(value)
    }

    modal: true
    // The dialog takes the keyboard when it opens: Escape and the fields' keys reach it, not the page below.
    focus: true
    closePolicy: Popup.NoAutoClose
    // A dialog kept for its next opening starts that opening at the top.
    onAboutToShow: bodyScroll.contentItem.contentY = 0
    anchors.centerIn: parent
    width: geometry.width
    height: Math.min(frame.implicitHeight, geometry.maxHeight)
    padding: 0

    Overlay.modal: Rectangle {
        color: Qt.alpha(BrixoTheme.scrim, 0.32)
        // A tap that the dialog's own content left unaccepted (a picker's tap handler) reaches the scrim too:
        // only one outside the frame closes.
        TapHandler {
            onTapped: eventPoint => {
                if (!frame.contains(frame.mapFromItem(null, eventPoint.scenePosition)))
                    root.requestClose(undefined)
            }
        }
    }

    background: Item {}

    contentItem: Rectangle {
        id: frame

        implicitHeight: layout.implicitHeight
        radius: root.geometry.cornerRadius
        color: BrixoTheme.surfaceContainerLowest
        border.width: 1
        border.color: BrixoTheme.outlineVariant
        clip: true
        focus: true
        Keys.onEscapePressed: root.requestClose(undefined)

        ColumnLayout {
            id: layout
            anchors.fill: parent
            spacing: 0

            RowLayout {
                id: header
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 24
                Layout.bottomMargin: 16

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        Layout.fillWidth: true
                        text: root.title
                        Accessible.name: root.spokenTitle
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: root.geometry.titleFontSize
                        font.weight: Font.DemiBold
                        color: BrixoTheme.onSurface
                        wrapMode: Text.Wrap
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: root.subtitle !== ""
                        text: root.subtitle
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 14
                        color: BrixoTheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
                ToolButton {
                    Layout.alignment: Qt.AlignTop
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.t.commonClose
                    Accessible.name: ToolTip.text
                    onClicked: root.requestClose(undefined)
                    contentItem: NamedIcon { name: "close"; size: 20; color: BrixoTheme.onSurfaceVariant }
                }
            }

            ScrollView {
                id: bodyScroll
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: bodyColumn.implicitHeight + 40
                Layout.minimumHeight: 0
                contentWidth: availableWidth
                clip: true
                // The body never scrolls sideways; a hidden bar would still take the clicks under it.
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                Column {
                    id: bodyColumn

                    // The most a scrolling body may take before the frame's own body scrolls too: two
                    // scrollers in one another leave a part the wheel never reaches.
                    readonly property real scrollLimit: Math.max(0, root.geometry.maxHeight
                        - (header.implicitHeight + 40) - 40
                        - (actionRow.visible ? actionRow.implicitHeight + 40 : 0))

                    x: 24
                    y: 16
                    width: parent.width - 48
                }
            }

            RowLayout {
                id: actionRow
                Layout.alignment: Qt.AlignRight
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.topMargin: 16
                Layout.bottomMargin: 24
                visible: children.length > 0
                spacing: 12
            }
        }
    }
}
