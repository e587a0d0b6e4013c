import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.ExpenseCategories
import Brixo.FixedExpenses
import Brixo.L10n
import Brixo.Theme

// "Nuevo Gasto Fijo" or "Editar Gasto Fijo": category, description, amount, frequency and interval, the
// schedule panel of the frequency, the end date and the active switch. A failed save stays open.
ResponsiveDialog {
    id: root

    property var services: null
    property var categoryCommands: null
    readonly property alias form: form
    readonly property alias endPicker: endPicker
    readonly property alias hourPicker: hourPicker

    signal failed(string message)

    function showNew() {
        form.startNew()
        tracker.reset()
        open()
    }
    function showEdit(fixedExpense) {
        form.startEdit(fixedExpense)
        tracker.reset()
        open()
    }

    objectName: "fixedExpenseFormDialog"
    parent: Overlay.overlay
    sizeClass: Geometry.Medium
    title: form.editing ? "Editar Gasto Fijo" : "Nuevo Gasto Fijo"
    spokenTitle: form.editing ? L10n.t.fixedExpenseEditTitle : L10n.t.sNuevoGastoFijo
    subtitle: L10n.t.sGastoRecurrenteQueSeGeneraraAutomaticamente
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    FixedExpenseForm {
        id: form
        services: root.services
        onDirtyChanged: if (dirty) tracker.mark()
        onSaved: {
            tracker.reset()
            root.finish(true)
        }
        onFailed: message => root.failed(message)
    }
    DayPickerDialog {
        id: endPicker
        objectName: "endDatePicker"
        onPicked: moment => form.setEndDate(moment)
        onDismissed: form.setEndDate(new Date(NaN))
    }
    HourPickerDialog {
        id: hourPicker
        onPicked: (hour, minute) => form.addHour(hour)
    }

    DialogScrollableContent {
        width: parent.width
        ColumnLayout {
            width: parent.width
            spacing: 12

            FieldWithInfo {
                Layout.fillWidth: true
                title: L10n.t.sCategoria
                explanation: L10n.t.sClasificacionDelGastoFijoEjAlquilerServiciosSeguros
                ExpenseCategorySelector {
                    objectName: "fixedExpenseCategory"
                    control: form.group.control("category")
                    label: L10n.t.sCategoria2
                    placeholder: L10n.t.sSeleccionarCategoria2
                    state: root.services ? root.services.categoryState : null
                    commands: root.categoryCommands
                    onFailed: message => root.failed(message)
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: L10n.t.productDescriptionLabel
                explanation: L10n.t.sDetalleDelGastoFijoApareceEnLosRegistros
                ColumnLayout {
                    spacing: 4
                    OutlinedField {
                        objectName: "fixedExpenseDescription"
                        Layout.fillWidth: true
                        label: L10n.t.sDescripcion
                        text: form.group.control("description").value ?? ""
                        hasError: form.descriptionError !== ""
                        onTextEdited: form.group.control("description").value = text
                        onEditingFinished: form.group.control("description").touched = true
                    }
                    Text {
                        Layout.leftMargin: 16
                        visible: form.descriptionError !== ""
                        text: form.descriptionError
                        font: BrixoTheme.labelSmall
                        color: BrixoTheme.error
                    }
                }
            }
            FieldWithInfo {
                Layout.fillWidth: true
                title: "Monto"
                spokenTitle: L10n.t.sMonto
                explanation: L10n.t.sImporteDelGastoFijoEnLaMonedaBase
                CurrencyNumberInput {
                    objectName: "fixedExpenseAmount"
                    label: L10n.t.sMonto2
                    control: form.group.control("amount")
                    messages: ({ required: L10n.t.sElMontoEsObligatorio, min: L10n.t.validationPositive })
                    showCurrency: true
                    currencyPrefix: root.services ? root.services.amountPrefix : "$"
                    showsExchange: root.services ? root.services.showsExchange : false
                    exchangeNeedsAmount: true
                }
            }
            RowLayout {
                id: frequencyRow
                Layout.fillWidth: true
                spacing: 8
                FieldWithInfo {
                    Layout.preferredWidth: (frequencyRow.width - 8) * 3 / 5
                    title: "Frecuencia"
                    spokenTitle: L10n.t.sFrecuencia
                    explanation: L10n.t.sPeriodicidadConLaQueSeGeneraraElGasto
                    ColumnLayout {
                        spacing: 2
                        Text { text: L10n.t.sFrecuencia2; font: BrixoTheme.labelSmall; color: BrixoTheme.onSurfaceVariant }
                        ComboBox {
                            Accessible.name: displayText
                            objectName: "fixedExpenseFrequency"
                            Layout.fillWidth: true
                            model: [L10n.t.sDiario, L10n.t.sSemanal, L10n.t.sMensual, L10n.t.sAnual]
                            currentIndex: form.frequency
                            onActivated: index => form.frequency = index
                        }
                    }
                }
                FieldWithInfo {
                    Layout.preferredWidth: (frequencyRow.width - 8) * 2 / 5
                    title: "Intervalo"
                    explanation: L10n.t.sCadaCuantosPeriodosSeRepiteElGastoNdiario
                    ColumnLayout {
                        id: interval
                        readonly property var control: form.group.control("frequencyInterval")
                        readonly property string errorText: !control.touched || control.valid ? ""
                            : (control.firstError === "min" ? L10n.t.validationPositive : L10n.t.sElIntervaloEsObligatorio)
                        spacing: 4
                        OutlinedField {
                            objectName: "fixedExpenseInterval"
                            Layout.fillWidth: true
                            label: L10n.t.sIntervalo
                            inputMethodHints: Qt.ImhDigitsOnly
                            text: interval.control.value === undefined || interval.control.value === null
                                  ? "" : String(interval.control.value)
                            hasError: interval.errorText !== ""
                            onTextEdited: {
                                const digits = text.replace(/[^0-9]/g, "")
                                if (digits !== text)
                                    text = digits
                                interval.control.value = digits === "" ? null : parseInt(digits)
                            }
                            onEditingFinished: interval.control.touched = true
                        }
                        Text {
                            Layout.fillWidth: true
                            visible: interval.errorText !== ""
                            text: interval.errorText
                            wrapMode: Text.WordWrap
                            font: BrixoTheme.labelSmall
                            color: BrixoTheme.error
                        }
                    }
                }
            }

            // Daily: the chosen hours.
            Rectangle {
                objectName: "hourPanel"
                Layout.fillWidth: true
                visible: form.frequency === 0
                implicitHeight: hourColumn.implicitHeight + 24
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: BrixoTheme.outline
                ColumnLayout {
                    id: hourColumn
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            Layout.fillWidth: true
                            text: L10n.t.sHorasDelDia
                            font: BrixoTheme.labelLarge
                            color: BrixoTheme.onSurface
                        }
                        BrixoButton {
                            objectName: "addHour"
                            variant: BrixoButton.Ghost
                            iconName: "add"
                            text: L10n.t.sAnadirHora
                            enabled: form.selection.length < 24
                            onActivated: hourPicker.openAt(form.lastHour)
                        }
                        InfoIcon { title: L10n.t.fixedExpenseHoursTitle; message: L10n.t.fixedExpenseHoursInfo }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 6
                        Repeater {
                            model: form.frequency === 0 ? form.selection : []
                            delegate: Rectangle {
                                id: hourChip
                                required property int modelData
                                width: hourText.implicitWidth + 44
                                height: 32
                                radius: 8
                                color: BrixoTheme.secondaryContainer
                                Text {
                                    id: hourText
                                    anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                                    text: String(hourChip.modelData).padStart(2, "0") + ":00"
                                    font: BrixoTheme.labelMedium
                                    color: BrixoTheme.onSecondaryContainer
                                }
                                NamedIcon {
                                    anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                    name: "close"
                                    size: 16
                                    color: BrixoTheme.onSecondaryContainer
                                    TapHandler { onTapped: form.toggle(hourChip.modelData) }
                                }
                            }
                        }
                    }
                    Text {
                        visible: form.frequency === 0 && form.scheduleProblem !== ""
                        text: form.scheduleProblem
                        font.pixelSize: 12
                        color: BrixoTheme.error
                    }
                }
            }
            ScheduleChipGrid {
                objectName: "weekdayPanel"
                Layout.fillWidth: true
                visible: form.frequency === 1
                title: L10n.t.sDiasDeLaSemana
                infoText: L10n.t.fixedExpenseWeekdaysInfo
                labels: form.weekdayLabels
                selection: form.selection
                emptyHint: form.frequency === 1 ? form.scheduleProblem : ""
                onToggled: value => form.toggle(value)
            }
            ScheduleChipGrid {
                objectName: "dayPanel"
                Layout.fillWidth: true
                visible: form.frequency === 2
                title: L10n.t.sDiasDelMes
                infoText: L10n.t.fixedExpenseDaysOfMonthInfo
                labels: Array.from({ length: 31 }, (_, i) => String(i + 1))
                selection: form.selection
                emptyHint: form.frequency === 2 ? form.scheduleProblem : ""
                onToggled: value => form.toggle(value)
            }
            ScheduleChipGrid {
                objectName: "monthPanel"
                Layout.fillWidth: true
                visible: form.frequency === 3
                title: L10n.t.sMeses
                infoText: L10n.t.fixedExpenseMonthsInfo
                labels: form.monthLabels
                selection: form.selection
                emptyHint: form.frequency === 3 && form.selection.length === 0 ? L10n.t.sSeleccionaAlMenosUno : ""
                onToggled: value => form.toggle(value)
            }
            ScheduleChipGrid {
                objectName: "annualDayPanel"
                Layout.fillWidth: true
                visible: form.frequency === 3
                title: L10n.t.sDiasDelMes
                infoTitle: L10n.t.sDiasDelMes2
                infoText: L10n.t.sDiasDelMesEnLosQueSeGenerara
                labels: Array.from({ length: 31 }, (_, i) => String(i + 1))
                selection: form.annualDays
                emptyHint: form.frequency === 3 && form.annualDays.length === 0 ? L10n.t.sSeleccionaAlMenosUnDia : ""
                onToggled: value => form.toggleAnnualDay(value)
            }

            RowLayout {
                objectName: "endDateLine"
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: L10n.t.sFechaDeFinOpcional
                        font: BrixoTheme.labelMedium
                        color: BrixoTheme.onSurfaceVariant
                    }
                    Text {
                        objectName: "endDateText"
                        Layout.fillWidth: true
                        text: form.endDateText
                        font: BrixoTheme.bodyLarge
                        color: BrixoTheme.onSurface
                    }
                    TapHandler { onTapped: endPicker.openOn(form.endDate) }
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.t.sFechaDeFinOpcional
                }
                ToolButton {
                    onClicked: endPicker.openOn(form.endDate)
                    Accessible.name: L10n.t.sFechaDeFin
                    contentItem: NamedIcon { name: "calendar_today"; size: 20; color: BrixoTheme.primary }
                }
                InfoIcon { title: L10n.t.sFechaDeFin; message: L10n.t.sFechaLimiteHastaLaQueSeSeguiraGenerando }
            }
            Rectangle {
                objectName: "activePanel"
                Layout.fillWidth: true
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
                        RowLayout {
                            Text {
                                text: L10n.t.sGastoActivo
                                font.family: BrixoTheme.bodyLarge.family
                                font.pixelSize: BrixoTheme.bodyLarge.pixelSize
                                font.weight: Font.DemiBold
                                color: BrixoTheme.onSurface
                            }
                            InfoIcon { title: L10n.t.sGastoActivo; message: L10n.t.sSiEstaActivoElGastoSeGeneraraAutomaticamente }
                        }
                        Text {
                            Layout.fillWidth: true
                            wrapMode: Text.WordWrap
                            font: BrixoTheme.bodyMedium
                            text: form.active ? L10n.t.sElGastoEstaActivoYSeGeneraraAutomaticamente
                                              : L10n.t.sElGastoEstaPausadoYNoSeGenerara
                            color: form.active ? BrixoTheme.primary : BrixoTheme.onSurfaceVariant
                        }
                    }
                    Switch {
                        objectName: "fixedExpenseActive"
                        Accessible.name: L10n.t.sGastoActivo
                        checked: form.active
                        onToggled: form.active = checked
                    }
                }
            }
        }
    }

    actions: [
        BrixoButton {
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "saveFixedExpense"
            text: form.editing ? "Guardar" : "Crear"
            // The label is the same word in every language; a screen reader says it in the user's.
            Accessible.name: form.editing ? L10n.t.commonSave : L10n.t.commonCreate
            iconName: form.editing ? "save" : "add"
            loading: form.busy
            onActivated: form.submit()
        }
    ]
}
