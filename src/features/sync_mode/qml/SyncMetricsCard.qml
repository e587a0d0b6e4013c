import QtQuick
import Brixo.L10n
import Brixo.Theme

// The traffic and operations as of the server's last refresh.
StatusCard {
    id: root

    required property var model

    objectName: "metricsCard"
    title: L10n.t.sMetricasDeSync
    iconName: "sync"

    StatusInfoRow { objectName: "operationsRow"; visible: root.model.running; label: L10n.t.sOperaciones; value: root.model.operationsText }
    StatusInfoRow { objectName: "sentRow"; visible: root.model.running; label: L10n.t.sEnviados; value: root.model.sentText }
    StatusInfoRow { objectName: "receivedRow"; visible: root.model.running; label: L10n.t.sRecibidos; value: root.model.receivedText }
    Text {
        objectName: "metricsInactive"
        visible: !root.model.running
        text: L10n.t.sElServidorNoEstaActivo
        font: BrixoTheme.bodyMedium
        color: BrixoTheme.onSurfaceVariant
    }
}
