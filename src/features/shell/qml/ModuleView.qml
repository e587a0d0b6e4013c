import QtQuick
import Brixo.Components
import Brixo.Router
import Brixo.Shell

// A module of several pages: its section routes behind the sub-navigation, each section's page the one its
// feature registered for the route. A section's page is built on its first visit and kept while the module
// stays open; the page switched to fades in.
SubNavigationShell {
    id: module

    required property var scope
    required property var routes
    property SnackbarHost snackbars: null
    // A section asked for from outside the module, such as support from the user menu.
    property string requestedSection: ""
    readonly property int fadeDuration: 300
    // Per section whether it was shown since the module opened.
    property var visited: [true]

    function showRequestedSection() {
        const index = routes.indexOf(requestedSection)
        if (index >= 0)
            activeIndex = index
    }
    onRequestedSectionChanged: showRequestedSection()
    onActiveIndexChanged: {
        if (visited[activeIndex])
            return
        const next = visited.slice()
        next[activeIndex] = true
        visited = next
    }
    Component.onCompleted: showRequestedSection()

    page: Component {
        Item {
            Repeater {
                model: module.routes.length
                delegate: Loader {
                    id: section
                    required property int index
                    readonly property bool current: index === module.activeIndex
                    objectName: "sectionLoader"
                    anchors.fill: parent
                    active: module.visited[index] === true
                    visible: current
                    onCurrentChanged: if (current) fade.restart()
                    sourceComponent: SectionPage {
                        url: RoutePages.pageUrl(module.routes[section.index])
                        title: module.labels[section.index] ?? ""
                        scope: module.scope
                        snackbars: module.snackbars
                    }
                    NumberAnimation {
                        id: fade
                        objectName: "sectionFade"
                        target: section
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: module.fadeDuration
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }
    }
}
