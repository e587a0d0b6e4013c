import QtQuick
import Brixo.Legal

// The privacy policy as a page over the root layout; back returns to the page that opened it.
PrivacyView {
    required property var scope
    required property int stackIndex

    objectName: "privacyPage"
    languageName: scope.appLanguage.languageName
    onBack: scope.router.report(stackIndex, "onBack")
}
