import QtQuick
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n

// The read-only details of a tapped product or ingredient, with one button that closes them.
DialogFrame {
    id: root

    property InventoryItemDetails details: null

    sizeClass: Geometry.Large

    DialogScrollableContent {
        Layout.fillWidth: true
        ItemInventoryDetailsView {
            width: parent.width
            details: root.details
        }
    }

    actions: [
        BrixoButton {
            objectName: "closeDetails"
            variant: BrixoButton.Ghost
            text: L10n.t.commonClose
            onActivated: root.finish(undefined)
        }
    ]
}
