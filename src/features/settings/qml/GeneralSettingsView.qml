import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Settings
import Brixo.Theme

// The general settings: business data and logo, appearance, updates. Each value is stored when committed;
// from a content width of 1024 the cards stand in two columns, Appearance on the right.
Item {
    id: root

    required property var appSettings
    property var repositories: null
    property var updates: null
    property SnackbarHost snackbars: null
    readonly property alias model: settings

    objectName: "generalSettingsView"

    function notify(message, variant) {
        if (snackbars)
            snackbars.show(message, variant)
    }

    GeneralSettingsModel {
        id: settings
        appSettings: root.appSettings
        repositories: root.repositories
        updates: root.updates
        onFailed: message => root.notify(message, SnackbarHost.Error)
        onSucceeded: message => root.notify(message, SnackbarHost.Success)
    }

    BusyIndicator {
        anchors.centerIn: parent
        width: 64
        height: 64
        running: settings.loading
        visible: running
    }
    ErrorState {
        anchors.fill: parent
        visible: !settings.loading && settings.error !== ""
        title: L10n.t.sErrorAlCargarConfiguracion
        message: settings.error
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: !settings.loading && settings.error === ""
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        GridLayout {
            id: content
            objectName: "generalSettingsContent"
            x: 16
            y: 16
            width: scroller.width - 32
            columns: settings.columnsFor(scroller.width)
            columnSpacing: 16
            rowSpacing: 16

            SettingsSectionCard {
                id: business
                objectName: "businessSection"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
                Layout.row: 0
                Layout.column: 0
                title: L10n.t.sNegocio
                iconName: "store"

                SettingTextFieldTile {
                    label: L10n.t.sNombreDelNegocio
                    iconName: "business"
                    helpText: L10n.t.sNombreComercialDelNegocioApareceEnLosTickets
                    stored: settings.businessName
                    onSave: text => settings.saveText("businessName", text)
                }
                SettingTextFieldTile {
                    label: L10n.t.sDireccion
                    iconName: "location_on"
                    helpText: L10n.t.sDireccionFisicaDelNegocioSeImprimeEnLos
                    stored: settings.businessAddress
                    onSave: text => settings.saveText("businessAddress", text)
                }
                SettingTextFieldTile {
                    label: L10n.t.sTelefono
                    iconName: "phone"
                    helpText: L10n.t.sNumeroDeContactoDelNegocioSeMuestraEn
                    stored: settings.businessPhone
                    onSave: text => settings.saveText("businessPhone", text)
                }
                SettingTextFieldTile {
                    label: L10n.t.sRucNitTaxId
                    iconName: "badge"
                    helpText: L10n.t.sIdentificacionFiscalDelNegocioRucNitOTax
                    stored: settings.businessTaxId
                    onSave: text => settings.saveText("businessTaxId", text)
                }
                BusinessLogoTile { model: settings }
            }
            SettingsSectionCard {
                objectName: "appearanceSection"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
                Layout.row: content.columns === 2 ? 0 : 1
                Layout.column: content.columns === 2 ? 1 : 0
                Layout.rowSpan: content.columns === 2 ? 2 : 1
                title: L10n.t.sApariencia
                iconName: "palette"

                SettingDropdownTile {
                    label: L10n.t.sTema
                    iconName: "dark_mode"
                    helpText: L10n.t.sAspectoVisualDeLaAplicacionSistemaSigueLa
                    labels: settings.themeLabels
                    // The shown entries are the same in every language; a screen reader says them in the user's.
                    spokenLabels: [L10n.t.commonSystem, L10n.t.themeLight, L10n.t.themeDark]
                    selectedIndex: settings.themeIndex
                    onChosen: index => settings.chooseTheme(index)
                }
                SettingDropdownTile {
                    label: L10n.t.settingsLanguage
                    iconName: "language"
                    helpText: L10n.t.settingsLanguageInfo
                    labels: settings.languageLabels
                    selectedIndex: settings.languageIndex
                    onChosen: index => settings.chooseLanguage(index)
                }
            }
            SettingsSectionCard {
                objectName: "updatesSection"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
                Layout.row: content.columns === 2 ? 1 : 2
                Layout.column: 0
                title: L10n.t.sActualizaciones
                iconName: "system_update"

                UpdateSection { model: settings }
            }
        }
    }
}
