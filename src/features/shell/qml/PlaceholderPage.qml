import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.L10n
import Brixo.Theme

// Stands for a start-up page until its own view exists: it names the route and offers its callbacks.
Page {
    id: page

    required property string routeName
    required property int stackIndex
    required property var router

    objectName: routeName
    background: Rectangle { color: BrixoTheme.surface }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: page.routeName
            font: BrixoTheme.headlineMedium
            color: BrixoTheme.onSurface
        }
        Repeater {
            model: ["onModeSelected", "onConnected", "onSetup", "onLogin", "onBack"]
            delegate: Button {
                required property string modelData
                Layout.alignment: Qt.AlignHCenter
                visible: page.router.offers(page.stackIndex, modelData)
                text: modelData
                onClicked: page.router.report(page.stackIndex, modelData, true)
            }
        }
    }
}
