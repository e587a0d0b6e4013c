import QtQuick
import Brixo.Theme

// "Activo" or "Inactivo": the tax's flag only, whatever its dates.
Rectangle {
    id: root

    property bool active: true

    radius: 8
    color: active ? BrixoTheme.primaryContainer : BrixoTheme.surfaceContainerHighest
    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 4

    Text {
        id: label
        anchors.centerIn: parent
        text: root.active ? "Activo" : "Inactivo"
        font: BrixoTheme.labelSmall
        color: root.active ? BrixoTheme.onPrimaryContainer : BrixoTheme.onSurfaceVariant
    }
}
