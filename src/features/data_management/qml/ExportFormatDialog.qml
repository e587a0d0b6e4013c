import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.DataManagement
import Brixo.L10n
import Brixo.Theme

// Asks in which format one data set leaves: "Cancelar" closes it, CSV or Excel exports.
DialogFrame {
    id: root

    property int tile: -1
    property string message: ""

    signal formatChosen(int tile, int format)

    function ask(shownTile, text) {
        tile = shownTile
        message = text
        open()
    }
    function choose(format) {
        finish(undefined)
        formatChosen(tile, format)
    }

    sizeClass: Geometry.Medium
    title: L10n.t.sFormatoDeExportacion

    Text {
        objectName: "formatMessage"
        width: parent.width
        text: root.message
        wrapMode: Text.Wrap
        font: BrixoTheme.bodyMedium
        color: BrixoTheme.onSurface
    }

    actions: [
        BrixoButton {
            objectName: "cancelButton"
            variant: BrixoButton.Ghost
            // The same word in every language; a screen reader says it in the user's.
            text: "Cancelar"
            Accessible.name: L10n.t.commonCancel
            onActivated: root.finish(undefined)
        },
        BrixoButton {
            objectName: "csvButton"
            iconName: "description"
            text: L10n.t.sCsv
            onActivated: root.choose(DataManagementModel.Csv)
        },
        BrixoButton {
            objectName: "xlsxButton"
            iconName: "table_chart"
            text: L10n.t.sExcelXlsx
            onActivated: root.choose(DataManagementModel.Xls)
        }
    ]
}
