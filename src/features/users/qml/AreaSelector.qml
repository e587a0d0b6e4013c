pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Theme
import Brixo.Users

// The areas of an area worker: one chip per area, selected when the control's list holds its id.
ColumnLayout {
    id: root

    property var repositories: null
    property var selectedIds: []

    signal toggled(string areaId, bool selected)

    spacing: 8

    AreaChoices {
        id: choices
        repositories: root.repositories
    }

    Label {
        text: L10n.t.sAreasAsignadas
        font: BrixoTheme.titleMedium
        color: BrixoTheme.onSurface
    }
    ProgressBar {
        Layout.fillWidth: true
        Layout.preferredHeight: 24
        visible: choices.loading
        indeterminate: true
    }
    Label {
        Layout.fillWidth: true
        visible: !choices.loading && choices.error !== ""
        text: L10n.t.sErrorAlCargarAreas
        color: BrixoTheme.error
    }
    Label {
        Layout.fillWidth: true
        visible: !choices.loading && choices.error === "" && choices.areas.length === 0
        text: L10n.t.sNoHayAreasDisponiblesCreaAreasPrimeroDesde
        wrapMode: Text.WordWrap
        color: BrixoTheme.onSurfaceVariant
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: choices.areas
            BrixoFilterChip {
                required property var modelData
                label: modelData.name
                selected: root.selectedIds.indexOf(modelData.id) >= 0
                onSelectedRequested: wanted => root.toggled(modelData.id, wanted)
            }
        }
    }
    Label {
        visible: root.selectedIds.length === 0
        text: L10n.t.sSeleccionaAlMenosUnArea
        font: BrixoTheme.labelMedium
        color: BrixoTheme.error
    }
}
