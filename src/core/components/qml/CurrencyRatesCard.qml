import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// The exchange rates against the base currency; nothing while there is no other currency.
Rectangle {
    id: root

    readonly property var rows: CurrencyContext.rateRows
    readonly property string base: CurrencyContext.baseCode

    visible: rows.length > 0
    implicitWidth: 420
    implicitHeight: visible ? content.implicitHeight + 32 : 0
    radius: 12
    color: BrixoTheme.surfaceContainerLow
    border.color: BrixoTheme.outlineVariant

    component Cell: Text {
        property real share: 2
        // Columns in the ratio 2.5 : 2 : 2 of the card's width inside its margins. Through the card's own
        // width: an id inside the card's layout, read from here, is not followed when it resizes, which left
        // the rate columns 0 wide.
        Layout.preferredWidth: (root.width - 32) * share / 6.5
        elide: Text.ElideRight
        font.family: BrixoTheme.fontFamily
        font.pixelSize: 13
        color: BrixoTheme.onSurface
    }

    ColumnLayout {
        id: content

        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            NamedIcon { name: "currency_exchange"; size: 20; color: BrixoTheme.primary }
            Text {
                Layout.fillWidth: true
                text: L10n.t.sTasasDeCambio
                elide: Text.ElideRight
                font.family: BrixoTheme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: BrixoTheme.onSurface
            }
            Rectangle {
                implicitWidth: baseChip.implicitWidth + 16
                implicitHeight: baseChip.implicitHeight + 8
                radius: 8
                color: BrixoTheme.primaryContainer
                Text {
                    id: baseChip
                    anchors.centerIn: parent
                    text: L10n.t.sBaseArg0(root.base)
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 12
                    color: BrixoTheme.onPrimaryContainer
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Cell { share: 2.5; text: L10n.t.sMoneda; font.weight: Font.DemiBold; color: BrixoTheme.onSurfaceVariant }
            Cell { text: "1 " + root.base + " ="; font.weight: Font.DemiBold; color: BrixoTheme.onSurfaceVariant }
            Cell { text: "1 = " + root.base; font.weight: Font.DemiBold; color: BrixoTheme.onSurfaceVariant }
        }
        Repeater {
            model: root.rows
            delegate: ColumnLayout {
                required property var modelData

                Layout.fillWidth: true
                spacing: 8
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: BrixoTheme.outlineVariant }
                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.preferredWidth: content.width * 2.5 / 6.5
                        spacing: 0
                        Cell { share: 2.5; text: modelData.code; font.weight: Font.DemiBold }
                        Cell { share: 2.5; text: modelData.name; maximumLineCount: 1; font.pixelSize: 11; color: BrixoTheme.onSurfaceVariant }
                    }
                    Cell { text: modelData.perBase }
                    Cell { text: modelData.inBase }
                }
            }
        }
    }
}
