import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Taxes
import Brixo.Theme

// Creates or edits a tax: eight fields, each with its help.
ResponsiveDialog {
    id: root

    property var repositories: null

    signal failed(string message)

    function showNew() {
        form.startNew()
        tracker.reset()
        open()
        nameField.forceActiveFocus()
    }
    function showEdit(tax) {
        form.startEdit(tax)
        tracker.reset()
        open()
    }

    objectName: "taxEditDialog"
    sizeClass: Geometry.Small
    title: form.editing ? "Editar Impuesto" : "Nuevo Impuesto"
    spokenTitle: form.editing ? L10n.t.taxEditTitle : L10n.t.sNuevoImpuesto
    subtitle: form.editing ? L10n.t.sModificaLosDatosDelImpuesto : L10n.t.sDefineUnNuevoImpuestoOCargoParaEl
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    TaxForm {
        id: form
        objectName: "taxForm"
        repositories: root.repositories
        onDirtyChanged: if (dirty) tracker.mark()
        onSaved: {
            tracker.reset()
            root.finish(true)
        }
        onFailed: message => root.failed(message)
    }
    DayPickerDialog {
        id: startPicker
        objectName: "startPicker"
        onPicked: moment => form.pickStart(moment)
    }
    DayPickerDialog {
        id: endPicker
        objectName: "endPicker"
        onPicked: moment => form.pickEnd(moment)
    }

    DialogScrollableContent {
        // The frame's body is a column: the width is given, not laid out.
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 16
            FieldWithInfo {
                Layout.fillWidth: true
                title: "Nombre"
                spokenTitle: L10n.t.sNombre2
                explanation: L10n.t.sElNombreIdentificaElImpuestoOCargoEjemplos
                OutlinedField {
                    id: nameField
                    objectName: "taxName"
                    label: L10n.t.sNombre
                    placeholderText: L10n.t.sEjIvaPropinaRetencion
                    text: form.name
                    onTextEdited: form.name = text
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: "Tasa (%)"
                spokenTitle: L10n.t.sTasaDeImpuesto
                explanation: L10n.t.sElPorcentajeQueSeAplicaAlSubtotalDel
                OutlinedField {
                    objectName: "taxRate"
                    label: L10n.t.sTasa
                    placeholderText: L10n.t.sEj181055
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    text: form.rateText
                    onTextEdited: form.rateText = text
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: L10n.t.commonStartDate
                explanation: L10n.t.sFechaDesdeLaQueElImpuestoEmpiezaA
                TaxDateField {
                    objectName: "taxStart"
                    label: L10n.t.commonStartDate
                    iconName: "calendar_today"
                    dateText: form.startText
                    noneText: L10n.t.sSinFechaInmediato
                    onTapped: startPicker.openOn(form.startDate)
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: L10n.t.sFechaDeFin
                explanation: L10n.t.sFechaHastaLaQueElImpuestoDejaDe
                TaxDateField {
                    objectName: "taxEnd"
                    label: L10n.t.sFechaDeFin
                    iconName: "event_busy"
                    dateText: form.endText
                    noneText: L10n.t.sSinFechaIndefinido
                    onTapped: endPicker.openOn(form.endDate)
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: "Nota"
                spokenTitle: L10n.t.sNota
                explanation: L10n.t.sDetallesOExplicacionDelImpuestoApareceEnLa
                ScrollView {
                    implicitHeight: 72
                    TextArea {
                        Accessible.name: placeholderText
                        objectName: "taxNote"
                        placeholderText: L10n.t.sDetallesOExplicacionDelImpuesto
                        wrapMode: TextEdit.Wrap
                        color: BrixoTheme.onSurface
                        placeholderTextColor: BrixoTheme.onSurfaceVariant
                        font: BrixoTheme.bodyLarge
                        padding: 12
                        leftPadding: 16
                        text: form.note
                        onTextChanged: if (text !== form.note) form.note = text
                        background: Rectangle {
                            radius: 8
                            color: "transparent"
                            border.width: parent.activeFocus ? 2 : 1
                            border.color: parent.activeFocus ? BrixoTheme.primary : BrixoTheme.outlineVariant
                        }
                    }
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: "Icono"
                spokenTitle: L10n.t.commonIcon
                explanation: L10n.t.sIconoVisualQueRepresentaElImpuestoSeMuestra
                BrixoIconPicker {
                    iconCode: form.iconCode
                    pickerColor: form.tint
                    onChanged: code => form.iconCode = code
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: "Color"
                spokenTitle: L10n.t.commonColor
                explanation: L10n.t.sColorDistintivoDelImpuestoAyudaADiferenciarVisualmente
                BrixoColorPicker {
                    colorValue: form.colorValue
                    onChanged: value => form.colorValue = value
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: "Impuesto Activo"
                spokenTitle: L10n.t.sImpuestoActivo
                explanation: L10n.t.sLosImpuestosActivosSeAplicanEnElCarrito
                Rectangle {
                    implicitHeight: activeRow.implicitHeight + 24
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: BrixoTheme.outlineVariant
                    RowLayout {
                        id: activeRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        NamedIcon { name: "power_settings_new"; size: 22; color: BrixoTheme.onSurfaceVariant }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label { text: L10n.t.sImpuestoActivo; font.weight: Font.DemiBold }
                            Label {
                                Layout.fillWidth: true
                                wrapMode: Text.WordWrap
                                text: form.active ? L10n.t.sElImpuestoEstaVisibleYDisponible
                                                  : L10n.t.sElImpuestoEstaPausadoYNoSeAplicara
                                color: form.active ? BrixoTheme.primary : BrixoTheme.onSurfaceVariant
                            }
                        }
                        Switch {
                            objectName: "taxActive"
                            Accessible.name: L10n.t.sImpuestoActivo
                            checked: form.active
                            onToggled: form.active = checked
                        }
                    }
                }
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
            objectName: "saveTax"
            text: form.editing ? "Guardar" : "Crear"
            // The label is the same word in every language; a screen reader says it in the user's.
            Accessible.name: form.editing ? L10n.t.commonSave : L10n.t.commonCreate
            iconName: form.editing ? "save" : "add"
            loading: form.busy
            onActivated: form.submit()
        }
    ]
}
