import QtQuick
import Brixo.Legal

// The terms as a page over the root layout; back returns to the page that opened it.
TermsView {
    required property var scope
    required property int stackIndex

    objectName: "termsPage"
    languageName: scope.appLanguage.languageName
    onBack: scope.router.report(stackIndex, "onBack")
}
