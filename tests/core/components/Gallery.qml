import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Theme

// Every control once, for the screenshot test in both themes.
Rectangle {
    width: 900
    height: 1300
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
}
