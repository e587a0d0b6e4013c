import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Tickets

// The ticket layout: its elements in print order with their switches, the taxes whose lines print, the
// thank-you text, the reset and a sample ticket. From 800 px of width the list and the preview stand side
// by side; narrower, one column scrolls with the list at its full height.
Item {
    id: root

    required property var appSettings
    property var repositories: null
    property var taxes: null
    property SnackbarHost snackbars: null
    readonly property alias model: ticketSettings
    readonly property bool wide: ticketSettings.wideFor(width)

    objectName: "ticketSettingsView"

    TicketSettingsModel {
        id: ticketSettings
        appSettings: root.appSettings
        repositories: root.repositories
        taxes: root.taxes
        onSaveFailed: message => {
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Error)
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        width: 64
        height: 64
        running: ticketSettings.phase === TicketSettingsModel.Loading
        visible: running
    }
    ErrorState {
        objectName: "ticketSettingsError"
        anchors.fill: parent
        visible: ticketSettings.phase === TicketSettingsModel.SettingsFailed
                 || ticketSettings.phase === TicketSettingsModel.TaxesFailed
        title: ticketSettings.phase === TicketSettingsModel.SettingsFailed ? L10n.t.sErrorAlCargarConfiguracion
                                                                      : L10n.t.sErrorAlCargarImpuestos
        message: ticketSettings.errorMessage
    }

    Loader {
        anchors.fill: parent
        active: ticketSettings.phase === TicketSettingsModel.Ready
        sourceComponent: root.wide ? wideLayout : narrowLayout
    }

    Component {
        id: wideLayout
        Item {
            id: columns
            objectName: "ticketSettingsWide"
            readonly property real share: (width - 16) / 5

            ElementsList {
                x: 16
                y: 16
                width: columns.share * 3 - 16
                height: columns.height - 32
                settings: ticketSettings
            }
            Flickable {
                id: side
                x: columns.share * 3 + 16
                width: columns.share * 2
                height: columns.height
                contentWidth: width
                contentHeight: sideColumn.implicitHeight + 32
                clip: true
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: sideColumn
                    x: 16
                    y: 16
                    width: side.width - 32
                    spacing: 16
                    TicketHeading { text: L10n.t.sVistaPrevia }
                    TicketPreview {
                        Layout.alignment: Qt.AlignHCenter
                        preview: ticketSettings.preview
                    }
                    ThankYouMessageField {
                        Layout.fillWidth: true
                        settings: ticketSettings
                    }
                    ResetButton { onConfirmed: ticketSettings.reset() }
                }
            }
        }
    }

    Component {
        id: narrowLayout
        Flickable {
            id: page
            objectName: "ticketSettingsNarrow"
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                x: 16
                y: 16
                width: page.width - 32
                spacing: 0
                TicketHeading { text: L10n.t.sVistaPrevia }
                TicketPreview {
                    Layout.topMargin: 12
                    Layout.alignment: Qt.AlignHCenter
                    preview: ticketSettings.preview
                }
                TicketHeading {
                    objectName: "elementsHeading"
                    Layout.topMargin: 24
                    text: L10n.t.sElementosDelTicket
                }
                ElementsList {
                    Layout.topMargin: 8
                    Layout.fillWidth: true
                    embedded: true
                    settings: ticketSettings
                }
                ThankYouMessageField {
                    Layout.topMargin: 16
                    Layout.fillWidth: true
                    settings: ticketSettings
                }
                ResetButton {
                    Layout.topMargin: 16
                    onConfirmed: ticketSettings.reset()
                }
            }
        }
    }
}
