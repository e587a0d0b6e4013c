import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Tickets

// The closing text, stored when submitted with Enter; a blank text changes nothing. Read-only while the
// thank-you element does not print.
ColumnLayout {
    id: root

    required property TicketSettingsModel settings

    spacing: 8

    TicketHeading { text: L10n.t.sMensajeDeAgradecimiento }
    OutlinedField {
        id: field
        objectName: "thankYouField"
        Layout.fillWidth: true
        label: L10n.t.sTextoDelMensaje
        text: root.settings.thankYouMessage
        readOnly: !root.settings.thankYouEditable
        leftPadding: 44
        onAccepted: root.settings.submitThankYouMessage(text)

        NamedIcon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "favorite_border"
            size: 20
            color: BrixoTheme.onSurfaceVariant
        }
    }
    Label {
        objectName: "thankYouHint"
        Layout.fillWidth: true
        visible: !root.settings.thankYouEditable
        text: L10n.t.sActivaMensajeDeAgradecimientoParaEditarEsteTexto
        wrapMode: Text.Wrap
        font: BrixoTheme.labelMedium
        color: BrixoTheme.onSurfaceVariant
    }
}
