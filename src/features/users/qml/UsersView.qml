pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Users

// The users screen: the search by name over the live list, each row's edit and delete buttons, the details
// dialog of a tapped user and the create button.
Item {
    id: root

    required property var repositories
    required property var commands
    property SnackbarHost snackbars: null

    UsersListModel {
        id: users
        repositories: root.repositories
        commands: root.commands
        onFailed: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        OutlinedField {
            id: search
            objectName: "usersSearch"
            Layout.fillWidth: true
            label: L10n.t.sBuscarUsuarios
            leftPadding: 44
            onTextEdited: users.query = text
            NamedIcon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: BrixoTheme.onSurfaceVariant
            }
            ToolButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: search.text !== ""
                onClicked: { search.clear(); users.clearQuery() }
                contentItem: NamedIcon { name: "clear"; size: 20; color: BrixoTheme.onSurfaceVariant }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                running: users.loading
                visible: users.loading
            }
            Label {
                anchors.centerIn: parent
                visible: !users.loading && users.error !== ""
                text: L10n.t.sErrorAlCargarLosUsuarios
                color: BrixoTheme.error
            }
            EmptyInfo {
                anchors.centerIn: parent
                visible: !users.loading && users.error === "" && users.count === 0
                iconName: "search_off"
                text: L10n.t.sNoSeEncontraronUsuarios
            }
            ListView {
                objectName: "usersList"
                anchors.fill: parent
                clip: true
                visible: users.count > 0
                model: users
                delegate: UserItem {
                    width: ListView.view.width
                    onTapped: details.show(users.userAt(index))
                    onEditRequested: editor.showEdit(users.userAt(index))
                    onDeleteRequested: {
                        confirmDelete.user = users.userAt(index)
                        confirmDelete.open()
                    }
                }
            }
        }
    }

    ResponsiveFloatingButton {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        label: L10n.t.sNuevoUsuario
        onClicked: editor.showNew()
    }

    UserEditorDialog {
        id: editor
        commands: root.commands
        repositories: root.repositories
        snackbars: root.snackbars
    }
    UserDetailsDialog {
        id: details
        onChangePasswordRequested: userId => password.show(userId)
    }
    ChangePasswordDialog {
        id: password
        commands: root.commands
        snackbars: root.snackbars
    }
    BinaryDialog {
        id: confirmDelete
        property var user: ({})
        objectName: "deleteUserDialog"
        sizeClass: Geometry.Small
        destructive: true
        title: L10n.t.sEliminarUsuario
        message: L10n.t.sEstasSeguroDeEliminarAlUsuarioArg0(user.name ?? "")
        negativeButton: L10n.t.commonCancel
        positiveButton: L10n.t.commonDelete
        onNegative: close()
        onPositive: {
            close()
            users.deleteUser(user.id)
        }
    }
}
