import QtQuick
import Brixo.UserManual

// The manual as the settings module's manual tab, inside the module's frame.
UserManualView {
    required property var scope

    objectName: "userManualSettingsPage"
    languageName: scope.appLanguage.languageName
}
