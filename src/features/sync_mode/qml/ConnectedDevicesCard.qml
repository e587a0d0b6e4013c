pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The devices connected to the running server, each with its times, address and ping, and a button that
// disconnects it.
StatusCard {
    id: root

    required property var model

    objectName: "devicesCard"
    title: L10n.t.sDispositivosConectados
    iconName: "devices"

    Text {
        objectName: "devicesInactive"
        visible: !root.model.listsDevices
        text: L10n.t.sElServidorNoEstaActivo
        font: BrixoTheme.bodyMedium
        color: BrixoTheme.onSurfaceVariant
    }
    Text {
        objectName: "noDevices"
        visible: root.model.listsDevices && root.model.devices.count === 0
        text: L10n.t.sSinDispositivosConectados
        font: BrixoTheme.bodyMedium
        color: BrixoTheme.onSurfaceVariant
    }
    Repeater {
        model: root.model.listsDevices ? root.model.devices : null
        delegate: RowLayout {
            id: device
            required property string connectionId
            required property string name
            required property string details
            objectName: "device_" + connectionId
            Layout.fillWidth: true
            spacing: 12
            NamedIcon { name: "smartphone"; size: 24; color: BrixoTheme.primary }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: device.name
                    elide: Text.ElideRight
                    font: BrixoTheme.bodyLarge
                    color: BrixoTheme.onSurface
                }
                Text {
                    objectName: "deviceDetails"
                    Layout.fillWidth: true
                    text: device.details
                    wrapMode: Text.Wrap
                    font.family: BrixoTheme.bodyMedium.family
                    font.pixelSize: 11
                    color: BrixoTheme.onSurfaceVariant
                }
            }
            ToolButton {
                objectName: "disconnectButton"
                ToolTip.visible: hovered
                ToolTip.text: L10n.t.sDesconectar
                Accessible.name: ToolTip.text
                contentItem: NamedIcon { name: "close"; size: 20; color: BrixoTheme.error }
                onClicked: root.model.disconnectClient(device.connectionId)
            }
        }
    }
}
