import QtQuick
import QtQuick.Controls
import Brixo.Components
import Brixo.L10n
import Brixo.Router
import Brixo.Shell
import Brixo.Theme

// The management module: eleven pages behind the sub-navigation; each page is its own feature's view.
SubNavigationShell {
    id: management
    objectName: "managementView"

    required property var scope
    property SnackbarHost snackbars: null

    title: L10n.t.sGestion
    labels: [L10n.t.sUsuarios, L10n.t.sClientes, L10n.t.sProveedores, L10n.t.sGastos, L10n.t.sGastosFijos,
        L10n.t.sCategoriasDeGastos, L10n.t.sCategoriasDeProductos, L10n.t.sMetodosDePagos, L10n.t.sMonedas,
        L10n.t.sAreas, L10n.t.ticketTaxesDefault]
    page: Component {
        SectionPage {
            url: RoutePages.managementPageUrl(management.activeIndex)
            title: management.labels[management.activeIndex]
            scope: management.scope
            snackbars: management.snackbars
        }
    }
}
