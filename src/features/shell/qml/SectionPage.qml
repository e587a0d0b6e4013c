import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.Theme

// A section's feature page loaded from its URL with the application facade, or its title while the
// section has no page yet.
Item {
    id: section

    required property url url
    required property string title
    required property var scope
    property SnackbarHost snackbars: null

    Loader {
        id: page
        objectName: "sectionPageLoader"
        anchors.fill: parent
        active: section.url.toString() !== ""
        Component.onCompleted: reload()
        function reload() {
            if (section.url.toString() !== "")
                setSource(section.url, { scope: section.scope })
        }
        // Not every page shows snackbars of its own.
        onLoaded: if (item.hasOwnProperty("snackbars")) item.snackbars = section.snackbars
        Connections {
            target: section
            function onUrlChanged() { page.reload() }
        }
    }
    Label {
        anchors.fill: parent
        visible: !page.active
        text: section.title
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: BrixoTheme.titleLarge
        color: BrixoTheme.onSurfaceVariant
    }
}
