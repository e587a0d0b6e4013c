import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Settings
import Brixo.Theme

// The business logo: its preview, a line about it, and the buttons to choose or remove it.
RowLayout {
    id: root

    required property GeneralSettingsModel model

    spacing: 12
    Layout.fillWidth: true

    Rectangle {
        objectName: "logoPreview"
        implicitWidth: 64
        implicitHeight: 64
        radius: 8
        color: BrixoTheme.surfaceContainerHighest
        clip: true
        Image {
            anchors.fill: parent
            anchors.margins: 4
            visible: root.model.logoSource.toString() !== ""
            source: root.model.logoSource
            fillMode: Image.PreserveAspectFit
        }
        NamedIcon {
            objectName: "logoPlaceholder"
            anchors.centerIn: parent
            visible: root.model.logoSource.toString() === ""
            name: root.model.logoBroken ? "broken_image" : "store"
            size: 32
            color: BrixoTheme.onSurfaceVariant
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Label {
            Layout.fillWidth: true
            text: L10n.t.sLogoDelNegocio
            font: BrixoTheme.bodyLarge
            color: BrixoTheme.onSurface
        }
        Label {
            Layout.fillWidth: true
            text: root.model.hasLogo ? L10n.t.sSeImprimeEnLosTickets : L10n.t.sSinImagenApareceEnLosTicketsImpresos
            wrapMode: Text.Wrap
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
        }
    }
    BusyIndicator {
        implicitWidth: 24
        implicitHeight: 24
        visible: root.model.pickingLogo
        running: visible
    }
    BrixoButton {
        objectName: "logoPickButton"
        visible: !root.model.pickingLogo
        variant: BrixoButton.Outline
        size: BrixoButton.Small
        // Fixed words, the same in every language.
        text: root.model.hasLogo ? "Cambiar" : "Subir"
        onActivated: {
            root.model.startPickingLogo()
            picker.open()
        }
    }
    ToolButton {
        objectName: "logoRemoveButton"
        visible: !root.model.pickingLogo && root.model.hasLogo
        ToolTip.visible: hovered
        ToolTip.text: L10n.t.sQuitarImagen
        Accessible.name: ToolTip.text
        contentItem: NamedIcon {
            name: "delete_outline"
            size: 24
            color: BrixoTheme.error
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: root.model.removeLogo()
    }
    FileDialog {
        id: picker
        title: L10n.t.sSeleccionarLogoDelNegocio
        nameFilters: ["Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"]
        onAccepted: root.model.useLogoFile(selectedFile)
        onRejected: root.model.cancelPickingLogo()
    }
}
