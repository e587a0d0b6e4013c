pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Forms
import Brixo.L10n
import Brixo.Theme
import Brixo.Products

// Creates or edits one product. Open it with openNew(prefillCode), openEdit(product view model with its
// recipe) or openStored(product id, read with its recipe first).
ResponsiveDialog {
    id: root

    // The composition root's CatalogueEditing.
    property var services: null
    property SnackbarHost snackbars: null
    property alias editor: editor
    readonly property bool wide: width >= 600

    function openNew(prefillCode) {
        editor.startNew(prefillCode ?? "")
        body.scrollToTop()
        open()
    }
    function openEdit(product) {
        editor.startEdit(product)
        body.scrollToTop()
        open()
    }
    function openStored(productId) {
        editor.startStored(productId)
    }

    objectName: "productEditorDialog"
    sizeClass: Geometry.Large
    title: editor.title
    subtitle: editor.subtitle
    guard: UnsavedChangesGuard { tracker: editor.tracker }

    ProductEditor {
        id: editor
        services: root.services
        onReady: {
            body.scrollToTop()
            root.open()
        }
        onSaved: root.finish(true)
        // A failed save keeps the dialog and what was typed; the snackbar only while the dialog is shown.
        onFailed: message => { if (root.visible && root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }

    DialogScrollableContent {
        id: body

        Layout.fillWidth: true

        ColumnLayout {
            width: parent.width
            spacing: 32

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 16

                SectionLabel { Layout.fillWidth: true; iconName: "info_outline"; text: L10n.t.productGeneralInfo }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    BrixoTextInput {
                        objectName: "nameField"
                        Layout.fillWidth: true
                        label: L10n.t.productNameLabel
                        control: editor.form.control("name")
                    }
                    InfoIcon { title: L10n.t.productNameLabel; message: L10n.t.sElNombreConElQueSeIdentificaElProducto }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    BrixoTextInput {
                        objectName: "codeField"
                        Layout.fillWidth: true
                        label: L10n.t.productCodeLabel
                        control: editor.form.control("code")
                    }
                    InfoIcon { title: L10n.t.productCodeLabel; message: L10n.t.sCodigoUnicoDelProductoPuedeSerUnCodigo }
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: root.wide ? 2 : 1
                    columnSpacing: 32
                    rowSpacing: 16
                    ChoiceField {
                        objectName: "areaChoice"
                        label: L10n.t.sAreaDestinoDeComanda
                        noneLabel: L10n.t.sSinArea
                        choices: editor.areaChoices
                        control: editor.form.control("areaId")
                        infoMessage: L10n.t.sElAreaODepartamentoAlQuePerteneceEl
                    }
                    ChoiceField {
                        objectName: "categoryChoice"
                        label: L10n.t.sCategoria
                        noneLabel: L10n.t.sSinCategoria
                        choices: editor.categoryChoices
                        control: editor.form.control("categoryId")
                        infoMessage: L10n.t.sLaCategoriaALaQuePerteneceElProducto
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    BrixoTextInput {
                        Layout.fillWidth: true
                        label: L10n.t.productDescriptionLabel
                        control: editor.form.control("description")
                    }
                    InfoIcon {
                        title: L10n.t.productDescriptionLabel
                        message: L10n.t.sInformacionAdicionalSobreElProductoIngredientesPresentacionNotas
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 16

                SectionLabel { Layout.fillWidth: true; iconName: "payments"; text: L10n.t.productPricesTitle }
                GridLayout {
                    Layout.fillWidth: true
                    columns: root.wide ? 2 : 1
                    columnSpacing: 32
                    rowSpacing: 16
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        CurrencyNumberInput {
                            objectName: "priceBuyField"
                            Layout.fillWidth: true
                            label: editor.buyPriceLabel
                            control: editor.form.control("priceBuy")
                            showCurrency: true
                            currencyPrefix: root.services ? root.services.pricePrefix : ""
                            showsExchange: root.services ? root.services.priceShowsExchange : false
                        }
                        InfoIcon { title: editor.buyPriceLabel; message: editor.buyPriceInfo }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        CurrencyNumberInput {
                            objectName: "priceSellField"
                            Layout.fillWidth: true
                            label: L10n.t.productSalePrice
                            control: editor.form.control("priceSell")
                            selectAllOnFocus: true
                            showCurrency: true
                            currencyPrefix: root.services ? root.services.pricePrefix : ""
                            showsExchange: root.services ? root.services.priceShowsExchange : false
                        }
                        InfoIcon { title: L10n.t.productSalePrice; message: L10n.t.sElPrecioAlQueSeVendeElProducto }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        CurrencyNumberInput {
                            objectName: "stockField"
                            Layout.fillWidth: true
                            label: L10n.t.productCurrentStock
                            integer: true
                            messages: ({ min: L10n.t.validationMinZero })
                            control: editor.form.control("stock")
                        }
                        InfoIcon { title: "Stock Actual"; spokenTitle: L10n.t.productCurrentStock; message: L10n.t.sLaCantidadDeUnidadesDisponiblesEnInventarioEnEste }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        CurrencyNumberInput {
                            objectName: "stockMinField"
                            Layout.fillWidth: true
                            label: L10n.t.productMinStock
                            integer: true
                            messages: ({ min: L10n.t.validationMinZero })
                            control: editor.form.control("stockMin")
                        }
                        InfoIcon { title: L10n.t.productMinStock; message: L10n.t.sLaCantidadMinimaDeUnidadesQueDebeHaberEn }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 16

                SectionLabel { Layout.fillWidth: true; iconName: "toggle_on"; text: L10n.t.productStatus }
                Rectangle {
                    id: statusPanel

                    // Null for a moment while a new opening replaces the form.
                    readonly property var active: editor.form.control("active")
                    readonly property bool on: !active || active.value !== false

                    Layout.fillWidth: true
                    implicitHeight: statusRow.implicitHeight + 24
                    radius: 12
                    color: BrixoTheme.surfaceContainerHighest

                    RowLayout {
                        id: statusRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        NamedIcon { name: "power_settings_new"; size: 24; color: BrixoTheme.primary }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            RowLayout {
                                spacing: 8
                                Text {
                                    text: L10n.t.sProductoActivo
                                    font: BrixoTheme.titleMedium
                                    color: BrixoTheme.onSurface
                                }
                                InfoIcon {
                                    title: L10n.t.sProductoActivo
                                    message: L10n.t.sDeterminaSiElProductoEstaDisponibleParaLa
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                wrapMode: Text.WordWrap
                                text: statusPanel.on ? L10n.t.sElProductoEstaVisibleYDisponibleParaLa
                                                              : L10n.t.sElProductoEstaPausadoYNoApareceraEn
                                color: statusPanel.on ? BrixoTheme.primary : BrixoTheme.onSurfaceVariant
                                font: BrixoTheme.bodyMedium
                            }
                        }
                        Switch {
                            objectName: "activeSwitch"
                            Accessible.name: L10n.t.sProductoActivo
                            checked: statusPanel.on
                            onToggled: statusPanel.active.value = checked
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 16

                RowLayout {
                    spacing: 8
                    SectionLabel { iconName: "image"; text: L10n.t.productImagesTitle }
                    InfoIcon {
                        title: L10n.t.productImagesTitle
                        message: L10n.t.sFotografiasDelProductoParaIdentificacionVisualAparecenEn
                    }
                }
                ImagePicker {
                    Layout.fillWidth: true
                    control: editor.form.control("images")
                    snackbars: root.snackbars
                }
            }

            RecipeEditor {
                Layout.fillWidth: true
                editor: editor
                // The sections are the body's whole scrolled content.
                visibleTop: (body.contentItem ? body.contentItem.contentY : 0) - y
                visibleHeight: body.height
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
            objectName: "saveProduct"
            text: editor.saveLabel
            iconName: editor.editing ? "save" : "add"
            loading: editor.busy
            onActivated: editor.submit()
        }
    ]
}
