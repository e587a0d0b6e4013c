import QtQuick
import Brixo.Components
import Brixo.Theme

// A small button of the chart's zoom controls; greyed and inert while disabled.
Rectangle {
    id: root

    property string iconName: ""
    signal activated()

    implicitWidth: 20
    implicitHeight: 20
    radius: 4
    color: Qt.alpha(BrixoTheme.surfaceContainerHighest, 0.6)

    NamedIcon {
        anchors.centerIn: parent
        name: root.iconName
        size: 12
        color: root.enabled ? BrixoTheme.onSurfaceVariant : BrixoTheme.surfaceDim
    }
    TapHandler { enabled: root.enabled; onTapped: root.activated() }
    Accessible.role: Accessible.Button
}
