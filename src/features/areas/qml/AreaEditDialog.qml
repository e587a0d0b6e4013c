import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Areas
import Brixo.Components
import Brixo.L10n
import Brixo.Theme

// Creates or edits an area: name, description, icon, colour and the active switch, each with its help.
ResponsiveDialog {
    id: root

    property var commands: null

    signal failed(string message)

    function showNew() {
        form.startNew()
        tracker.reset()
        open()
    }
    function showEdit(area) {
        form.startEdit(area)
        tracker.reset()
        open()
    }

    objectName: "areaEditDialog"
    sizeClass: Geometry.Small
    title: form.editing ? L10n.t.sEditarArea : L10n.t.sNuevaArea2
    subtitle: form.editing ? L10n.t.sModificaLosDatosDelArea : L10n.t.sDefineUnNuevoDestinoParaComandas
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    AreaForm {
        id: form
        commands: root.commands
        onDirtyChanged: if (dirty) tracker.mark()
        onSaved: {
            tracker.reset()
            root.finish(true)
        }
        onFailed: message => root.failed(message)
    }

    DialogScrollableContent {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                OutlinedField {
                    objectName: "areaName"
                    Layout.fillWidth: true
                    label: L10n.t.sNombre
                    placeholderText: L10n.t.sEjCocinaBarraParrilla
                    text: form.name
                    focus: !form.editing
                    onTextEdited: form.name = text
                }
                InfoIcon { title: "Nombre"; spokenTitle: L10n.t.sNombre2; message: L10n.t.sNombreIdentificadorDelAreaApareceEnLasComandas }
            }
            RowLayout {
                Layout.fillWidth: true
                OutlinedField {
                    Layout.fillWidth: true
                    label: L10n.t.productDescriptionLabel
                    placeholderText: L10n.t.sDescripcionOpcionalDelArea
                    text: form.description
                    onTextEdited: form.description = text
                }
                InfoIcon {
                    title: L10n.t.productDescriptionLabel
                    message: L10n.t.sInformacionAdicionalSobreElAreaEsOpcionalY
                }
            }
            RowLayout {
                Layout.fillWidth: true
                BrixoIconPicker {
                    Layout.fillWidth: true
                    iconCode: form.iconCode
                    pickerColor: Qt.rgba(((form.colorValue >> 16) & 255) / 255, ((form.colorValue >> 8) & 255) / 255,
                                         (form.colorValue & 255) / 255, 1)
                    onChanged: code => form.iconCode = code
                }
                InfoIcon { title: "Icono"; spokenTitle: L10n.t.commonIcon; message: L10n.t.sIconoVisualQueRepresentaElAreaSeMuestra }
            }
            RowLayout {
                Layout.fillWidth: true
                BrixoColorPicker {
                    Layout.fillWidth: true
                    colorValue: form.colorValue
                    onChanged: value => form.colorValue = value
                }
                InfoIcon { title: "Color"; spokenTitle: L10n.t.commonColor; message: L10n.t.sColorDistintivoDelAreaAyudaADiferenciarVisualmente }
            }
            RowLayout {
                Layout.fillWidth: true
                NamedIcon { name: "power_settings_new"; size: 22; color: BrixoTheme.onSurfaceVariant }
                ColumnLayout {
                    Layout.fillWidth: true
                    Label { text: L10n.t.sAreaActiva; font.weight: Font.DemiBold }
                    Label {
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: form.active ? L10n.t.sElAreaEstaVisibleYRecibeComandas
                                          : L10n.t.sElAreaEstaPausadaYNoRecibeComandas
                        color: form.active ? BrixoTheme.primary : BrixoTheme.onSurfaceVariant
                    }
                }
                Switch {
                    objectName: "areaActive"
                    Accessible.name: L10n.t.sAreaActiva
                    checked: form.active
                    onToggled: form.active = checked
                }
                InfoIcon { title: L10n.t.sAreaActiva; message: L10n.t.sLasAreasActivasRecibenComandasNormalmenteLasAreas }
            }
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: "Cancelar"
            // The label is the same word in every language; a screen reader says it in the user's.
            Accessible.name: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "saveArea"
            text: form.editing ? "Guardar" : "Crear"
            // The label is the same word in every language; a screen reader says it in the user's.
            Accessible.name: form.editing ? L10n.t.commonSave : L10n.t.commonCreate
            iconName: form.editing ? "save" : "add"
            loading: form.busy
            onActivated: form.submit()
        }
    ]
}
