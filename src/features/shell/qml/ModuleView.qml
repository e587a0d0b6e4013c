import QtQuick
import Brixo.Components
import Brixo.Router
import Brixo.Shell

// A module of several pages: its section routes behind the sub-navigation, each section's page the one its
// feature registered for the route.
SubNavigationShell {
    id: module

    required property var scope
    required property var routes
    property SnackbarHost snackbars: null
    // A section asked for from outside the module, such as support from the user menu.
    property string requestedSection: ""

    function showRequestedSection() {
        const index = routes.indexOf(requestedSection)
        if (index >= 0)
            activeIndex = index
    }
    onRequestedSectionChanged: showRequestedSection()
    Component.onCompleted: showRequestedSection()

    page: Component {
        SectionPage {
            url: RoutePages.pageUrl(module.routes[module.activeIndex])
            title: module.labels[module.activeIndex]
            scope: module.scope
            snackbars: module.snackbars
        }
    }
}
