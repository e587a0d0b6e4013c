pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Forms
import Brixo.L10n
import Brixo.Theme
import Brixo.Ingredients

// Creates or edits one ingredient. Open it with openNew(prefillCode), openEdit(ingredient view model) or
// openStored(ingredient id, read first).
ResponsiveDialog {
    id: root

    // The composition root's CatalogueEditing.
    property var services: null
    property SnackbarHost snackbars: null
    property alias editor: editor

    function openNew(prefillCode) {
        editor.startNew(prefillCode ?? "")
        open()
    }
    function openEdit(ingredient) {
        editor.startEdit(ingredient)
        open()
    }
    function openStored(ingredientId) {
        editor.startStored(ingredientId)
    }

    objectName: "ingredientEditorDialog"
    sizeClass: Geometry.Large
    title: editor.title
    subtitle: editor.subtitle
    guard: UnsavedChangesGuard { tracker: editor.tracker }

    IngredientEditor {
        id: editor
        services: root.services
        onReady: root.open()
        onSaved: root.finish(true)
        // A failed save keeps the dialog and what was typed; the snackbar only while the dialog is shown.
        onFailed: message => { if (root.visible && root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }

    component InfoRow: RowLayout {
        id: infoRow
        default property alias field: slot.data
        property string infoTitle: ""
        property string infoSpokenTitle: infoTitle
        property string infoMessage: ""
        Layout.fillWidth: true
        spacing: 8
        Item {
            id: slot
            Layout.fillWidth: true
            implicitHeight: childrenRect.height
        }
        InfoIcon { title: infoRow.infoTitle; spokenTitle: infoRow.infoSpokenTitle; message: infoRow.infoMessage }
    }

    DialogScrollableContent {
        Layout.fillWidth: true

        ColumnLayout {
            width: parent.width
            spacing: 16

            SectionLabel { Layout.fillWidth: true; iconName: "info_outline"; text: L10n.t.productGeneralInfo }
            InfoRow {
                infoTitle: L10n.t.sNombreDelIngrediente
                infoMessage: L10n.t.sElNombreConElQueSeIdentificaEl
                BrixoTextInput {
                    objectName: "nameField"
                    width: parent.width
                    label: L10n.t.sNombreDelIngrediente
                    control: editor.form.control("name")
                }
            }
            InfoRow {
                infoTitle: L10n.t.productCodeLabel
                infoMessage: L10n.t.sCodigoUnicoDelIngredientePuedeSerUnCodigo
                BrixoTextInput {
                    objectName: "codeField"
                    width: parent.width
                    label: L10n.t.productCodeLabel
                    control: editor.form.control("code")
                }
            }
            InfoRow {
                infoTitle: L10n.t.productDescriptionLabel
                infoMessage: L10n.t.sInformacionAdicionalSobreElIngredientePresentacionProveedorHabitual
                BrixoTextInput {
                    width: parent.width
                    label: L10n.t.productDescriptionLabel
                    control: editor.form.control("description")
                }
            }

            SectionLabel { Layout.fillWidth: true; iconName: "payments"; text: L10n.t.productPricesTitle }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                InfoRow {
                    Layout.preferredWidth: 1
                    infoTitle: L10n.t.sPrecioPorUnidad
                    infoMessage: L10n.t.sElPrecioDeCompraPorUnidadDelIngrediente
                    CurrencyNumberInput {
                        objectName: "priceField"
                        width: parent.width
                        label: editor.priceLabel
                        control: editor.form.control("unitaryPriceBuy")
                        messages: editor.messagesFor("unitaryPriceBuy")
                        showCurrency: true
                        currencyPrefix: root.services ? root.services.pricePrefix : ""
                        showsExchange: root.services ? root.services.priceShowsExchange : false
                    }
                }
                InfoRow {
                    Layout.preferredWidth: 1
                    infoTitle: "Unidad"
                    infoSpokenTitle: L10n.t.sUnidad
                    infoMessage: L10n.t.sLaUnidadDeMedidaDelIngredienteEjKilo
                    ColumnLayout {
                        width: parent.width
                        spacing: 4
                        ComboBox {
                            Accessible.name: displayText
                            objectName: "unitChoice"
                            Layout.fillWidth: true
                            model: editor.unitLabels
                            currentIndex: editor.unitIndex
                            displayText: currentIndex < 0 ? L10n.t.sUnidad : currentText
                            onActivated: index => editor.chooseUnit(index)
                        }
                        Text {
                            readonly property string message: editor.form.control("unit").touched
                                ? editor.errorTextOf("unit") : ""
                            objectName: "unitError"
                            visible: message !== ""
                            text: message
                            color: BrixoTheme.error
                            font: BrixoTheme.labelMedium
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                InfoRow {
                    Layout.preferredWidth: 1
                    infoTitle: "Stock Actual"
                    infoSpokenTitle: L10n.t.productCurrentStock
                    infoMessage: L10n.t.sLaCantidadDeUnidadesDisponiblesEnInventarioEn
                    CurrencyNumberInput {
                        objectName: "stockField"
                        width: parent.width
                        // In thousandths of the unit, as the recipes take it.
                        decimals: 3
                        label: L10n.t.productCurrentStock
                        control: editor.form.control("stock")
                        messages: editor.messagesFor("stock")
                        Text {
                            visible: text !== ""
                            text: editor.unitSuffix
                            font: BrixoTheme.bodyLarge
                            color: BrixoTheme.onSurface
                            Component.onCompleted: font.bold = true
                        }
                    }
                }
                InfoRow {
                    Layout.preferredWidth: 1
                    infoTitle: L10n.t.productMinStock
                    infoMessage: L10n.t.sLaCantidadMinimaDeUnidadesQueDebeHaber
                    CurrencyNumberInput {
                        objectName: "stockMinField"
                        width: parent.width
                        // In thousandths of the unit, as the recipes take it.
                        decimals: 3
                        label: L10n.t.productMinStock
                        control: editor.form.control("stockMin")
                        messages: editor.messagesFor("stockMin")
                        Text {
                            visible: text !== ""
                            text: editor.unitSuffix
                            font: BrixoTheme.bodyLarge
                            color: BrixoTheme.onSurface
                            Component.onCompleted: font.bold = true
                        }
                    }
                }
            }

            RowLayout {
                spacing: 8
                SectionLabel { iconName: "image"; text: L10n.t.sImagenesDelIngrediente }
                InfoIcon {
                    title: L10n.t.sImagenesDelIngrediente
                    message: L10n.t.sFotografiasDelIngredienteParaIdentificacionVisualAparecenEn
                }
            }
            ImagePicker {
                Layout.fillWidth: true
                control: editor.form.control("images")
                snackbars: root.snackbars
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
            objectName: "saveIngredient"
            text: editor.saveLabel
            iconName: editor.editing ? "save" : "add"
            loading: editor.busy
            onActivated: editor.submit()
        }
    ]
}
