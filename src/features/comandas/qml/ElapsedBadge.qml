import QtQuick
import QtQuick.Layouts
import Brixo.Comandas
import Brixo.Components
import Brixo.Theme

// The time since the comanda was made, refreshed by the one shared ticker while any badge is shown.
RowLayout {
    id: root

    required property date createdAt
    readonly property var elapsed: (ElapsedTicker.now, ElapsedTicker.describe(root.createdAt))
    readonly property color ink: elapsed.late ? BrixoTheme.error : BrixoTheme.onSurfaceVariant

    spacing: 4
    Component.onCompleted: ElapsedTicker.acquire()
    Component.onDestruction: ElapsedTicker.release()

    NamedIcon {
        name: root.elapsed.late ? "warning" : "schedule"
        size: 16
        color: root.ink
    }
    Text {
        objectName: "elapsedText"
        text: root.elapsed.text
        color: root.ink
        font.family: BrixoTheme.labelMedium.family
        font.pixelSize: BrixoTheme.labelMedium.pixelSize
        font.weight: root.elapsed.late ? Font.DemiBold : Font.Normal
    }
}
