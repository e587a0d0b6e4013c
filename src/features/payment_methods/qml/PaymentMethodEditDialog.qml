import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.PaymentMethods
import Brixo.Theme

// Creates or edits a payment method: label, icon, colour, the receipt switch and the active switch, each
// with its help.
ResponsiveDialog {
    id: root

    property var commands: null

    signal failed(string message)

    function showNew() {
        form.startNew()
        tracker.reset()
        open()
    }
    function showEdit(method) {
        form.startEdit(method)
        tracker.reset()
        open()
    }

    objectName: "methodEditDialog"
    sizeClass: Geometry.Small
    title: form.editing ? L10n.t.sEditarMetodoDePago : L10n.t.sNuevoMetodoDePago
    subtitle: form.editing ? L10n.t.sModificaLosDatosDelMetodoDePago : L10n.t.sDefineUnNuevoMetodoDePagoParaEl
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    PaymentMethodForm {
        id: form
        objectName: "methodForm"
        commands: root.commands
        onDirtyChanged: if (dirty) tracker.mark()
        onSaved: {
            tracker.reset()
            root.finish(true)
        }
        onFailed: message => root.failed(message)
    }

    // The frame's body is a Column: the width is set, not laid out.
    DialogScrollableContent {
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 16
            FieldWithInfo {
                Layout.fillWidth: true
                title: "Nombre"
                spokenTitle: L10n.t.sNombre2
                explanation: L10n.t.sNombreDelMetodoDePagoApareceEnEl
                OutlinedField {
                    objectName: "methodLabel"
                    label: L10n.t.sNombre
                    placeholderText: L10n.t.sEjEfectivoTarjetaTransferencia
                    text: form.label
                    focus: !form.editing
                    onTextEdited: form.label = text
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: "Icono"
                spokenTitle: L10n.t.commonIcon
                explanation: L10n.t.sIconoVisualDelMetodoDePagoSeMuestra
                BrixoIconPicker {
                    iconCode: form.iconCode
                    pickerColor: Qt.rgba(((form.colorValue >> 16) & 255) / 255, ((form.colorValue >> 8) & 255) / 255,
                                         (form.colorValue & 255) / 255, 1)
                    onChanged: code => form.iconCode = code
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: "Color"
                spokenTitle: L10n.t.commonColor
                explanation: L10n.t.sColorDistintivoDelMetodoDePagoAyudaA
                BrixoColorPicker {
                    colorValue: form.colorValue
                    onChanged: value => form.colorValue = value
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: "Requiere comprobante"
                spokenTitle: L10n.t.sRequiereComprobante
                explanation: L10n.t.sSiEstaActivoElSistemaSolicitaraUnaReferencia
                RowLayout {
                    ColumnLayout {
                        Layout.fillWidth: true
                        Label { text: L10n.t.sRequiereComprobante; font.weight: Font.DemiBold; color: BrixoTheme.onSurface }
                        Label {
                            Layout.fillWidth: true
                            wrapMode: Text.WordWrap
                            text: L10n.t.sSolicitarReferenciaEvidenciaAlPagar
                            color: BrixoTheme.onSurfaceVariant
                        }
                    }
                    Switch {
                        objectName: "methodEvidence"
                        Accessible.name: L10n.t.sRequiereComprobante
                        checked: form.requiresEvidence
                        onToggled: form.requiresEvidence = checked
                    }
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: L10n.t.sMetodoActivo
                explanation: L10n.t.sLosMetodosActivosAparecenEnElPosPara
                Rectangle {
                    implicitHeight: activeRow.implicitHeight + 24
                    radius: 12
                    color: BrixoTheme.surfaceContainerLow
                    RowLayout {
                        id: activeRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        NamedIcon { name: "power_settings_new"; size: 22; color: BrixoTheme.onSurfaceVariant }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Label { text: L10n.t.sMetodoActivo; font.weight: Font.Bold; color: BrixoTheme.onSurface }
                            Label {
                                Layout.fillWidth: true
                                wrapMode: Text.WordWrap
                                text: form.active ? L10n.t.sElMetodoEstaVisibleYDisponibleEnEl
                                                  : L10n.t.sElMetodoEstaPausadoYNoApareceEn
                                color: form.active ? BrixoTheme.primary : BrixoTheme.onSurfaceVariant
                            }
                        }
                        Switch {
                            objectName: "methodActive"
                            Accessible.name: L10n.t.sMetodoActivo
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
            objectName: "saveMethod"
            text: form.editing ? "Guardar" : "Crear"
            // The label is the same word in every language; a screen reader says it in the user's.
            Accessible.name: form.editing ? L10n.t.commonSave : L10n.t.commonCreate
            iconName: form.editing ? "save" : "add"
            loading: form.busy
            onActivated: form.submit()
        }
    ]
}
