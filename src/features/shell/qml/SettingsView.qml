import QtQuick
import Brixo.L10n
import Brixo.Shell

// The settings module: seven sections; the administrator tools are reached from the debug route, not a tab.
ModuleView {
    id: settingsView

    objectName: "settingsView"
    title: L10n.t.sConfiguracion
    // Each section's icon, unselected and selected, and the module's own.
    icons: [["tune", "tune"], ["receipt_long", "receipt_long"], ["dns", "dns"], ["storage", "storage"],
        ["menu_book", "menu_book"], ["support_agent", "support_agent"], ["policy", "policy"]]
    moduleIcon: "settings"
    labels: [L10n.t.sGeneral, L10n.t.sTicket, L10n.t.sServidor, L10n.t.sDatos, L10n.t.sManual, L10n.t.sSoporte,
        L10n.t.sLegal]
    routes: ["GeneralSettingsRoute", "TicketSettingsRoute", "SyncModeRoute", "DataManagementRoute",
        "UserManualSettingsRoute", "ContactRoute", "LegalRoute"]

    // The administrator tools open over the root layout from here, while the module is shown.
    Shortcut {
        sequence: "Ctrl+Shift+D"
        enabled: settingsView.visible
        onActivated: settingsView.scope.rootView.openAdminTools()
    }
}
