import QtQuick
import QtQuick.Controls
import Brixo.AdminTools
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The administrator tools over the root layout, with a back button.
Page {
    id: page

    required property var scope
    required property int stackIndex
    property SnackbarHost snackbars: null

    objectName: "adminDebugPage"
    background: Rectangle { color: BrixoTheme.surface }

    header: ToolBar {
        background: Rectangle { color: BrixoTheme.surface }
        ToolButton {
            objectName: "backButton"
            anchors.verticalCenter: parent.verticalCenter
            contentItem: NamedIcon { name: "arrow_back"; horizontalAlignment: Text.AlignHCenter }
            onClicked: page.scope.router.report(page.stackIndex, "onBack")
        }
    }

    AdminDebugView {
        anchors.fill: parent
        tools: page.scope.adminTools
        snackbars: page.snackbars
    }
}
