import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n

// The download button of a search field: Excel first, then PDF.
ToolButton {
    id: root

    signal chosen(int format)

    objectName: "exportMenuButton"
    ToolTip.visible: hovered
    ToolTip.text: L10n.t.commonExport
    Accessible.name: ToolTip.text
    contentItem: NamedIcon { name: "download"; size: 18 }
    onClicked: menu.open()

    Menu {
        id: menu
        y: root.height

        Repeater {
            model: [{ label: "Excel (.xlsx)", icon: "table_chart" }, { label: "PDF (.pdf)", icon: "picture_as_pdf" }]

            delegate: MenuItem {
                id: entry

                required property int index
                required property var modelData

                height: 48
                Accessible.name: entry.modelData.label
                contentItem: RowLayout {
                    spacing: 8
                    NamedIcon { name: entry.modelData.icon; size: 18 }
                    Label { text: entry.modelData.label; Layout.fillWidth: true }
                }
                onTriggered: root.chosen(entry.index)
            }
        }
    }
}
