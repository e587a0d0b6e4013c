import QtQuick
import Brixo.Legal

// The settings module's legal tab; each card opens its document over the current page.
LegalView {
    required property var scope

    onTermsRequested: scope.rootView.openTerms()
    onPrivacyRequested: scope.rootView.openPrivacy()
}
