import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The details of a supplier or customer: the tinted header with the avatar and the name, then the detail
// rows with a faint divider between two of them (a row with an amount shows it as money); "Cerrar", and
// "Editar", which closes the details and asks for the edit of the same record.
DialogFrame {
    id: root

    property var record: ({})
    property string avatarIcon: "person"
    property var rows: []

    signal editRequested(var record)

    function show(shown) {
        record = shown
        open()
    }

    sizeClass: Geometry.Small
    title: record.name ?? ""

    DialogScrollableContent {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 8

            Rectangle {
                objectName: "detailsHeader"
                Layout.fillWidth: true
                implicitHeight: 72
                radius: 12
                color: Qt.alpha(BrixoTheme.primary, 0.06)
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    Rectangle {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        radius: 20
                        color: Qt.alpha(BrixoTheme.primary, 0.15)
                        NamedIcon { anchors.centerIn: parent; name: root.avatarIcon; size: 22; color: BrixoTheme.primary }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.record.name ?? ""
                        elide: Text.ElideRight
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: BrixoTheme.onSurface
                    }
                }
            }
            Repeater {
                model: root.rows
                delegate: ColumnLayout {
                    id: entry
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 8
                    Rectangle {
                        visible: entry.index > 0
                        Layout.fillWidth: true
                        height: 1
                        color: Qt.alpha(BrixoTheme.outlineVariant, 0.5)
                    }
                    DetailRow {
                        objectName: "partnerDetailRow"
                        Layout.fillWidth: true
                        iconName: entry.modelData.icon
                        label: entry.modelData.label
                        value: entry.modelData.value ?? ""
                        valueComponent: entry.modelData.amount === undefined ? null : amountText
                    }
                    Component {
                        id: amountText
                        CurrencyText {
                            amount: entry.modelData.amount
                            font: BrixoTheme.bodyMedium
                        }
                    }
                }
            }
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.finish(undefined)
        },
        BrixoPrimaryButton {
            objectName: "editFromDetails"
            text: L10n.t.commonEdit
            onActivated: {
                const shown = root.record
                root.finish(undefined)
                root.editRequested(shown)
            }
        }
    ]
}
