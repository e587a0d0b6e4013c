import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.L10n
import Brixo.Theme

// The one page shown when the data file could not be opened; nothing else starts.
Page {
    id: page

    required property string message
    required property string filePath
    // A busy file may open later: the page then offers to try again.
    property bool retryable: false

    signal retry()

    objectName: "databaseOpenErrorPage"
    background: Rectangle { color: BrixoTheme.surface }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 12

        Label {
            objectName: "databaseOpenErrorTitle"
            Layout.fillWidth: true
            text: L10n.t.databaseOpenFailedTitle
            font: BrixoTheme.headlineMedium
            color: BrixoTheme.error
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "databaseOpenErrorMessage"
            Layout.fillWidth: true
            text: page.message
            font: BrixoTheme.bodyLarge
            color: BrixoTheme.onSurface
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: L10n.t.databaseOpenFilePath(page.filePath)
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
            wrapMode: Text.WrapAnywhere
        }
        Label {
            Layout.fillWidth: true
            visible: !page.retryable
            text: L10n.t.databaseOpenNextStep
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "databaseOpenRetryButton"
            visible: page.retryable
            text: L10n.t.commonRetry
            highlighted: true
            onClicked: page.retry()
        }
    }
}
