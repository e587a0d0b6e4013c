import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Pos
import Brixo.Theme

// Picks the cart's customer by name from the live customer list.
ResponsiveDialog {
    id: root

    property alias repositories: picker.repositories
    readonly property alias picker: picker

    signal customerSelected(string customerId, string name)

    function show() {
        search.text = ""
        picker.query = ""
        open()
    }

    objectName: "customerPickerDialog"
    parent: Overlay.overlay
    sizeClass: Geometry.Medium
    title: L10n.t.sSeleccionarCliente

    CustomerPickerModel { id: picker }

    ColumnLayout {
        width: parent.width
        spacing: 12

        TextField {
            id: search
            objectName: "customerSearch"
            Accessible.name: placeholderText
            Layout.fillWidth: true
            placeholderText: L10n.t.sBuscarPorNombre
            leftPadding: 40
            onTextEdited: picker.query = text
            background: Rectangle {
                radius: 8
                color: "transparent"
                border.width: search.activeFocus ? 2 : 1
                border.color: search.activeFocus ? BrixoTheme.primary : BrixoTheme.outlineVariant
            }
            NamedIcon {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: BrixoTheme.onSurfaceVariant
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 120
            visible: picker.loading
            BusyIndicator { anchors.centerIn: parent }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 60
            visible: picker.error !== ""
            Label { anchors.centerIn: parent; text: L10n.t.sErrorAlCargarClientes }
        }

        ColumnLayout {
            objectName: "customerEmpty"
            Layout.fillWidth: true
            Layout.preferredHeight: 120
            visible: !picker.loading && picker.error === "" && picker.count === 0
            spacing: 12
            NamedIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "person"
                size: 48
                color: BrixoTheme.outline
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: picker.query !== "" ? L10n.t.commonNoResults : L10n.t.sNoHayClientesRegistrados
            }
        }

        ListView {
            id: list
            objectName: "customerList"
            Layout.fillWidth: true
            Layout.preferredHeight: picker.listHeight
            visible: picker.count > 0
            clip: true
            model: picker
            delegate: ItemDelegate {
                id: row
                required property string customerId
                required property string name
                required property string phone
                required property string letter
                width: list.width
                height: 56
                onClicked: {
                    root.customerSelected(customerId, name)
                    root.finish(true)
                }
                contentItem: RowLayout {
                    spacing: 12
                    Rectangle {
                        implicitWidth: 36
                        implicitHeight: 36
                        radius: 18
                        color: BrixoTheme.primaryContainer
                        Label {
                            anchors.centerIn: parent
                            text: row.letter
                            color: BrixoTheme.onPrimaryContainer
                            font.weight: Font.DemiBold
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label { Layout.fillWidth: true; text: row.name; elide: Text.ElideRight; maximumLineCount: 1 }
                        Label {
                            Layout.fillWidth: true
                            visible: row.phone !== ""
                            text: row.phone
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: BrixoTheme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        }
    ]
}
