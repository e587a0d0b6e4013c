import QtQuick
import Brixo.Components
import Brixo.L10n

// A customer's details: its header, the rows of the fields it has, its discount and the date it was added.
PartnerDetailsDialog {
    objectName: "customerDetailsDialog"
    subtitle: L10n.t.sDetalleDelCliente
    avatarIcon: "person"
}
