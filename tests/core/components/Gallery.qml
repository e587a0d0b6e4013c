import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// Every control once, for the screenshot test in both themes.
Rectangle {
    width: 1300
    height: 3600
    color: BrixoTheme.surface

    GridLayout {
        id: controls
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        columns: 3
        columnSpacing: 16
        rowSpacing: 16

        BrixoPrimaryButton { text: "Guardar"; iconName: "check" }
        BrixoPrimaryButton { text: "Loading"; loading: true }
        BrixoDeleteButton { text: "Delete"; iconName: "close" }
        BrixoButton { text: "Ghost"; variant: BrixoButton.Ghost }
        BrixoButton { text: "Outline"; variant: BrixoButton.Outline }
        RowLayout {
            BrixoFilterChip { label: "Today"; selected: true }
            BrixoFilterChip { label: "This week"; iconName: "date_range" }
        }
        RowLayout {
            spacing: 8
            BrixoIcon { code: 62124; size: 24; color: BrixoTheme.primary }
            BrixoIcon { code: 62054; size: 24 }
            BrixoIcon { code: 61327; size: 24 }
            BrixoIcon { code: -1; size: 24 }
            BrixoIcon { code: -2; size: 24 }
            BrixoIcon { code: -14; size: 24; color: BrixoTheme.error }
            InfoIcon { title: "Info"; message: "Explains the field" }
        }
        SectionLabel { Layout.preferredWidth: 250; iconName: "inventory_2"; text: "Section label" }
        BrixoLogo { width: 48; height: 48 }
        BrixoTextInput { Layout.preferredWidth: 250; label: "Name" }
        BrixoTextInput { Layout.preferredWidth: 250; label: "Password"; password: true }
        BrixoNumberInput { Layout.preferredWidth: 250; label: "Amount"; prefix: "$" }
        BrixoContainer { Text { text: "Container"; color: BrixoTheme.onSurface } }
        BrixoOutlinerContainer { Text { text: "Outliner"; color: BrixoTheme.onSurface } }
        CopyableId { identifier: "5f0c-11aa" }
        EmptyState { Layout.preferredWidth: 250; title: "No rows"; message: "Add the first one"; actionLabel: "Add"; hasAction: true }
        ErrorState { Layout.preferredWidth: 250; title: "Could not load"; message: "Database is locked"; canRetry: true }
        EmptyInfo { text: "No results" }
        ResponsiveFloatingButton { label: "Create"; parentWidth: 800 }
        ResponsiveFloatingButton { label: "Create"; parentWidth: 400 }
        ResponsiveKpiGrid {
            Layout.preferredWidth: 250
            width: 250
            tiles: [
                Rectangle { implicitHeight: 40; color: BrixoTheme.secondaryContainer },
                Rectangle { implicitHeight: 40; color: BrixoTheme.tertiaryContainer },
                Rectangle { implicitHeight: 40; color: BrixoTheme.primaryContainer }
            ]
        }
    }

    // The larger components, below the small controls.
    Flow {
        id: larger
        anchors.top: controls.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        spacing: 16

        SortableDataTable { width: 420; height: 220; model: demoTable }
        DateRangePicker { width: 300 }
        ReportFiltersBar { width: 860; start: new Date(2026, 11, 1) }
        ReportFiltersBar { width: 420 }
    }

    // Amounts, pickers and the inventory item views; the equivalents card opens over them.
    Flow {
        id: amounts
        anchors.top: larger.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        spacing: 16

        Column {
            width: 300
            spacing: 8
            Row {
                spacing: 8
                UserAvatar { name: "Ana María"; diameter: 40 }
                UserAvatar { name: "Luis"; diameter: 40; bordered: true }
                UserAvatar { name: "Kenji"; avatarPath: "/no/such/file.png"; diameter: 56 }
            }
            InfoField { width: 200; label: "Code"; value: "CAFE-001" }
            FieldWithInfo {
                width: 300
                title: "Name"
                explanation: "Shown on the receipt"
                OutlinedField { label: "Name" }
            }
            DetailRow { width: 300; iconName: "label"; label: "Name"; value: "IVA" }
            DetailRow {
                width: 300
                iconName: "tag"
                label: "ID"
                valueComponent: Component { CopyableId { identifier: "5f0c-11aa" } }
            }
            CurrencyText { amount: 12; showCode: true }
            CurrencyText { id: price; amount: 2500.5; prefix: "$"; hint: true }
            // Room for the equivalents card, which opens below the amount.
            Item { width: 1; height: 150 }
        }
        CurrencyRatesCard { width: 400 }
        InventoryItemSearchField { width: 400; model: demoItems; showKind: true }
        InventoryItemCard {
            width: 200; height: 220; name: "Latte"; price: 3; stockChip: "3 available"
            lowStock: true; canEdit: true; canDelete: true
        }
        InventoryItemCard { width: 200; height: 220; name: "Paused"; price: 1.5; active: false; isProduct: false }
        InventoryItemGrid { width: 820; height: 260; model: demoItems; tooltip: "Open" }
        BrixoColorPicker { width: 400; colorValue: 0xFF388E3C }
        BrixoIconPicker { width: 400; iconCode: 62124; gridHeight: 160 }
        ImagePicker { width: 440 }
        Item {
            width: 560
            height: 640
            clip: true
            ItemInventoryDetailsView { width: 560; details: demoDetails }
        }
        Item {
            id: snackbarSlot
            width: 420
            height: 140
            SnackbarHost { id: snackbars }
        }
    }

    // The dialogs, each centred on a slot of its own instead of the window and without dimming the rest.
    Flow {
        anchors.top: amounts.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        spacing: 16

        Item {
            id: questionSlot
            width: 560
            height: 260
            BinaryDialog {
                id: question
                parent: questionSlot
                modal: false
                title: "Delete product"
                message: "This cannot be undone."
                destructive: true
            }
        }
        Item {
            id: discardSlot
            width: 560
            height: 260
            DiscardChangesDialog { id: discard; parent: discardSlot; modal: false }
        }
        Item {
            id: responsiveSlot
            width: 640
            height: 320
            ResponsiveDialog {
                id: responsive
                parent: responsiveSlot
                modal: false
                title: "Dialog"
                subtitle: "Subtitle"
                Text { text: "Body of the dialog" }
                actions: [ BrixoPrimaryButton { text: "OK" } ]
            }
        }
        Item {
            id: rangeSlot
            width: 420
            height: 600
            DateRangeDialog { id: range; parent: rangeSlot; modal: false }
        }
    }

    CurrencyPopup { id: equivalents }

    // Opened once the gallery stands laid out in its window, so that each places itself.
    Timer {
        running: true
        interval: 300
        onTriggered: {
            question.open()
            discard.open()
            responsive.open()
            range.openOn(new Date(2026, 11, 1), new Date(2026, 11, 9))
            equivalents.showFor(price, price.amount, false)
            snackbars.show("Saved", SnackbarHost.Success, 60000)
            snackbars.show("Could not export", SnackbarHost.Error, 60000)
        }
    }
}
