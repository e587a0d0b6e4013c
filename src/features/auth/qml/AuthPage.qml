import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Auth
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// Where a user signs in, on a server PC and on a client PC alike.
Page {
    id: page

    required property StartupServices services
    required property var router
    required property int stackIndex

    objectName: "AuthRoute"
    background: Rectangle { color: BrixoTheme.surface }
    Keys.onBackPressed: pageModel.back()

    AuthPageModel {
        id: pageModel
        services: page.services
        router: page.router
        stackIndex: page.stackIndex
        window: page.Window.window
        onNotice: message => notice.show(message)
    }
    NoticeDialog { id: notice }

    ToolButton {
        objectName: "backButton"
        x: 8
        y: 8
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

        BrixoLogo { Layout.alignment: Qt.AlignHCenter }
        BrixoTextInput {
            objectName: "userInput"
            Layout.fillWidth: true
            label: L10n.t.sUsuario
            autofocus: true
            control: pageModel.form.control("user")
        }
        BrixoTextInput {
            objectName: "passwordInput"
            Layout.fillWidth: true
            label: L10n.t.sContrasena
            password: true
            control: pageModel.form.control("password")
            onSubmitted: pageModel.signIn()
        }
        BrixoPrimaryButton {
            objectName: "signInButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            fillWidth: true
            text: L10n.t.sIngresar
            hasAction: pageModel.canSignIn
            loading: pageModel.signingIn
            onActivated: pageModel.signIn()
        }
    }
}
