import QtQuick
import Brixo.Contact

// The settings module's support tab; the version is read once, after the page is shown.
ContactView {
    id: page

    required property var scope

    links: scope.supportLinks
    Component.onCompleted: Qt.callLater(() => page.version = page.scope.appVersion)
}
