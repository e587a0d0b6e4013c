import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Taxes
import Brixo.Theme

// A tax's details: its header on its colour, the id, name, rate, status, validity and note.
DialogFrame {
    id: root

    property var tax: ({})
    readonly property color tint: tax.hasColor ? tax.color : BrixoTheme.primary

    signal editRequested(var tax)

    function show(shown) {
        tax = shown
        open()
    }

    objectName: "taxDetailDialog"
    sizeClass: Geometry.Small
    title: tax.name ?? ""
    subtitle: L10n.t.sDetalleDelImpuesto

    DialogScrollableContent {
        // The frame's body is a column: the width is given, not laid out.
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 8
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 72
                radius: 12
                color: Qt.alpha(root.tint, 0.06)
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    Rectangle {
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        radius: 20
                        color: Qt.alpha(root.tint, 0.15)
                        BrixoIcon { anchors.centerIn: parent; code: root.tax.iconCode ?? 0; size: 20; color: root.tint }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: root.tax.name ?? ""
                        elide: Text.ElideRight
                        font.weight: Font.DemiBold
                    }
                }
            }
            DetailRow {
                Layout.fillWidth: true
                iconName: "tag"
                label: "ID"
                valueComponent: Component { CopyableId { identifier: root.tax.id ?? "" } }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            DetailRow { Layout.fillWidth: true; iconName: "label"; label: L10n.t.sNombre2; value: root.tax.name ?? "" }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            DetailRow {
                objectName: "detailRate"
                Layout.fillWidth: true
                iconName: "percent"
                label: L10n.t.sTasa2
                value: root.tax.rateText ?? ""
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            DetailRow {
                Layout.fillWidth: true
                iconName: "toggle_on"
                label: L10n.t.productStatus
                valueComponent: Component { TaxStatusBadge { active: root.tax.isActive ?? false } }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: BrixoTheme.outlineVariant }
            DetailRow {
                objectName: "detailValidity"
                Layout.fillWidth: true
                iconName: "date_range"
                label: L10n.t.sVigencia
                value: root.tax.validityText ?? ""
            }
            Rectangle {
                Layout.fillWidth: true
                visible: (root.tax.note ?? "") !== ""
                height: 1
                color: BrixoTheme.outlineVariant
            }
            DetailRow {
                objectName: "detailNote"
                Layout.fillWidth: true
                visible: (root.tax.note ?? "") !== ""
                iconName: "note"
                label: L10n.t.sNota
                value: root.tax.note ?? ""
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
            objectName: "editFromDetail"
            text: L10n.t.commonEdit
            iconName: "edit"
            onActivated: {
                const shown = root.tax
                root.finish(undefined)
                root.editRequested(shown)
            }
        }
    ]
}
