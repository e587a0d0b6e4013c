import QtQuick
import Brixo.UserManual

// The manual as a page of its own over the root layout, for users without the settings module.
UserManualView {
    id: page

    required property var scope
    required property int stackIndex

    objectName: "userManualPage"
    showAppBar: true
    languageName: scope.appLanguage.languageName
    onBack: scope.router.report(stackIndex, "onBack")
}
