import QtQuick
import Brixo.Components
import Brixo.L10n

// A supplier's details: its header, the rows of the fields it has and the date it was added.
PartnerDetailsDialog {
    objectName: "supplierDetailsDialog"
    subtitle: L10n.t.sDetalleDelProveedor
    avatarIcon: "business"
}
