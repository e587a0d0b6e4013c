import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Auth
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The first administrator of a server PC: a name and a password typed twice.
Page {
    id: page

    required property StartupServices services
    required property var router
    required property int stackIndex

    objectName: "AdminSetupRoute"
    background: Rectangle { color: BrixoTheme.surface }
    Keys.onBackPressed: pageModel.back()

    AdminSetupPageModel {
        id: pageModel
        services: page.services
        router: page.router
        stackIndex: page.stackIndex
        onNotice: message => notice.show(message)
    }
    NoticeDialog { id: notice }

    ToolButton {
        objectName: "backButton"
        x: 8
        y: 8
        visible: pageModel.offers("onBack")
        ToolTip.visible: hovered
        ToolTip.text: L10n.t.sCambiarModo
        Accessible.name: ToolTip.text
        onClicked: pageModel.back()
        contentItem: NamedIcon { name: "chevron_left"; size: 24; color: BrixoTheme.onSurface }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(400, parent.width - 32)
        spacing: 16

        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: L10n.t.sConfiguracionInicial
            font.family: BrixoTheme.fontFamily
            font.pixelSize: 24
            font.weight: Font.Bold
            color: BrixoTheme.primary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: L10n.t.sCreaElUsuarioAdministrador
            wrapMode: Text.Wrap
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
        }
        BrixoTextInput {
            id: nameInput
            objectName: "nameInput"
            Layout.fillWidth: true
            label: L10n.t.sNombreDeUsuario
            autofocus: true
            control: pageModel.form.nameControl()
            onSubmitted: passwordInput.field.forceActiveFocus()
        }
        BrixoTextInput {
            id: passwordInput
            objectName: "passwordInput"
            Layout.fillWidth: true
            label: L10n.t.sContrasena
            password: true
            control: pageModel.form.passwordControl()
            onSubmitted: confirmInput.field.forceActiveFocus()
        }
        BrixoTextInput {
            id: confirmInput
            objectName: "confirmInput"
            Layout.fillWidth: true
            label: L10n.t.sConfirmarContrasena
            password: true
            control: pageModel.form.confirmPasswordControl()
            onSubmitted: pageModel.createAdmin()
        }
        BrixoPrimaryButton {
            objectName: "createButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            fillWidth: true
            text: L10n.t.sCrearAdministrador
            hasAction: pageModel.canCreate
            loading: pageModel.loading
            onActivated: pageModel.createAdmin()
        }
    }
}
