import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Pos
import Brixo.L10n
import Brixo.Theme

// The shown cart's title (its customer's name once one is chosen), the customer picker behind it, the cart
// discount and the count of lines.
Rectangle {
    id: root

    required property CartPanelModel panel
    // The repository providers the customer picker lists from.
    property var repositories: null

    implicitHeight: column.implicitHeight + 24
    color: BrixoTheme.primaryContainer

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 4

            RowLayout {
                objectName: "cartTitleArea"
                Layout.fillWidth: true
                spacing: 6

                Label {
                    objectName: "cartTitle"
                    Layout.fillWidth: true
                    text: root.panel.title
                    font: BrixoTheme.titleLarge
                    color: BrixoTheme.onPrimaryContainer
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                NamedIcon {
                    visible: !root.panel.hasCustomer
                    name: "person_add"
                    size: 20
                    color: BrixoTheme.onPrimaryContainer
                }

                TapHandler { onTapped: picker.show() }
                Accessible.role: Accessible.Button
                Accessible.name: L10n.t.sSeleccionarCliente
                Accessible.onPressAction: picker.show()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
            ToolButton {
                objectName: "clearCustomer"
                Accessible.name: L10n.t.sQuitarCliente
                visible: root.panel.hasCustomer
                implicitWidth: 28
                implicitHeight: 28
                onClicked: root.panel.clearCustomer()
                contentItem: NamedIcon { name: "close"; size: 16; color: BrixoTheme.onPrimaryContainer }
            }
            DiscountChip {
                foreground: BrixoTheme.onPrimaryContainer
                typeName: root.panel.discountType
                value: root.panel.discountValue
                onApplyDiscount: (typeName, value) => root.panel.applyDiscount(typeName, value)
                onClearDiscount: root.panel.clearDiscount()
            }
        }

        Rectangle {
            implicitWidth: countRow.implicitWidth + 16
            implicitHeight: countRow.implicitHeight + 8
            radius: 12
            color: Qt.alpha(BrixoTheme.onPrimaryContainer, 0.12)

            RowLayout {
                id: countRow
                anchors.centerIn: parent
                spacing: 4
                NamedIcon { name: "inventory_2"; size: 14; color: BrixoTheme.onPrimaryContainer }
                Label {
                    objectName: "productCount"
                    text: root.panel.countText
                    font: BrixoTheme.labelMedium
                    color: BrixoTheme.onPrimaryContainer
                }
            }
        }
    }

    CustomerPickerDialog {
        id: picker
        repositories: root.repositories
        onCustomerSelected: (customerId, name) => root.panel.selectCustomer(customerId, name)
    }
}
