pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.ListFilters
import Brixo.Returns
import Brixo.Theme

// "Nueva Devolución": the sale search, then the chosen sale's lines with their steppers, the reason, the
// notes and the refund. Its model checks and writes; a failure keeps every choice.
ResponsiveDialog {
    id: root

    required property ReturnServices services
    property SnackbarHost snackbars: null
    readonly property alias form: form

    // With a TransactionItem the dialog starts on that sale's lines.
    function show(preselectedSale) {
        form.start(preselectedSale)
        search.text = ""
        notes.text = ""
        open()
    }

    objectName: "returnDialog"
    parent: Overlay.overlay
    sizeClass: Geometry.Large
    title: L10n.t.sNuevaDevolucion2
    subtitle: form.subtitle
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    ReturnDialogModel {
        id: form
        services: root.services
        onChanged: {
            form.dirty ? tracker.mark() : tracker.reset()
            if (search.text !== form.searchText)
                search.text = form.searchText
        }
        onSucceeded: message => {
            tracker.reset()
            root.finish(true)
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Success)
        }
        onFailed: message => {
            if (root.snackbars)
                root.snackbars.show(message, SnackbarHost.Error)
        }
    }

    component Busy: BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 16
        Layout.bottomMargin: 16
        running: visible
    }
    component Note: Text {
        Layout.fillWidth: true
        Layout.topMargin: 16
        Layout.bottomMargin: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: BrixoTheme.bodyMedium
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 16

        // Searching: no sale chosen.
        ColumnLayout {
            Layout.fillWidth: true
            visible: !form.hasSale
            spacing: 4

            OutlinedField {
                id: search
                objectName: "returnSaleSearch"
                Layout.fillWidth: true
                label: L10n.t.sBuscarVenta
                placeholderText: activeFocus || text !== "" ? L10n.t.sBuscarVentaPorIdUsuarioOEvidencia : label
                leftPadding: 44
                rightPadding: text !== "" ? 44 : 16
                onTextEdited: form.searchText = text
                NamedIcon {
                    anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                    name: "search"
                    size: 20
                    color: BrixoTheme.onSurfaceVariant
                }
                ToolButton {
                    objectName: "returnSaleSearchClear"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    visible: search.text !== ""
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.t.commonClearSearch
                    Accessible.name: ToolTip.text
                    contentItem: NamedIcon { name: "clear"; size: 18; horizontalAlignment: Text.AlignHCenter }
                    onClicked: {
                        search.text = ""
                        form.searchText = ""
                    }
                }
            }
            Busy { visible: form.searching }
            Note {
                objectName: "returnSearchError"
                visible: form.searchError !== ""
                text: form.searchError
                color: BrixoTheme.error
            }
            Note {
                objectName: "returnNoSales"
                visible: form.noResults
                text: L10n.t.sNoSeEncontraronVentas
                color: BrixoTheme.onSurfaceVariant
            }
            Repeater {
                model: form.results
                delegate: ItemDelegate {
                    id: result
                    required property int index
                    required property var modelData
                    objectName: "returnSaleResult"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    padding: 12
                    onClicked: form.selectResult(index)
                    background: Rectangle {
                        radius: 8
                        color: result.hovered ? BrixoTheme.surfaceContainerHigh : BrixoTheme.surfaceContainer
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        NamedIcon { name: "receipt"; size: 22; color: BrixoTheme.onSurfaceVariant }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                Text { text: result.modelData.title; font.family: BrixoTheme.bodyLarge.family
                                       font.pixelSize: BrixoTheme.bodyLarge.pixelSize; font.bold: true
                                       color: BrixoTheme.onSurface }
                                Text { Layout.fillWidth: true; text: result.modelData.userName; elide: Text.ElideRight
                                       font.family: BrixoTheme.fontFamily; font.pixelSize: 13
                                       color: BrixoTheme.onSurfaceVariant }
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                Text { Layout.fillWidth: true; text: result.modelData.dateText; font: BrixoTheme.bodyMedium
                                       color: BrixoTheme.onSurfaceVariant }
                                CurrencyText {
                                    amount: result.modelData.total
                                    prefix: "$"
                                    font.family: BrixoTheme.fontFamily
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: BrixoTheme.primary
                                }
                            }
                        }
                    }
                }
            }
        }

        // Returning: a sale chosen.
        ColumnLayout {
            Layout.fillWidth: true
            visible: form.hasSale
            spacing: 16

            RowLayout {
                objectName: "returnSelectedSale"
                Layout.fillWidth: true
                spacing: 8
                NamedIcon { name: "check_circle"; size: 20; color: "#4CAF50" }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text { objectName: "returnSaleTitle"; text: form.saleTitle; font.family: BrixoTheme.bodyLarge.family
                           font.pixelSize: BrixoTheme.bodyLarge.pixelSize; font.bold: true; color: BrixoTheme.onSurface }
                    Text { Layout.fillWidth: true; text: form.saleSubtitle; elide: Text.ElideRight
                           font.family: BrixoTheme.fontFamily; font.pixelSize: 12; color: BrixoTheme.onSurfaceVariant }
                }
                CurrencyText {
                    amount: form.saleTotal
                    prefix: "$"
                    font.weight: Font.DemiBold
                    color: BrixoTheme.primary
                }
                ToolButton {
                    objectName: "returnChangeSale"
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.t.sCambiarVenta
                    Accessible.name: ToolTip.text
                    contentItem: NamedIcon { name: "close"; size: 18; horizontalAlignment: Text.AlignHCenter }
                    onClicked: form.clearSale()
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Busy { visible: form.linesLoading }
                Text {
                    Layout.fillWidth: true
                    visible: form.linesError !== ""
                    wrapMode: Text.Wrap
                    text: form.linesError
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.error
                }
                Text {
                    visible: !form.linesLoading && form.linesError === "" && form.lines.length === 0
                    text: L10n.t.sNoSeEncontraronItemsParaEstaVenta
                    font: BrixoTheme.bodyMedium
                    color: BrixoTheme.onSurfaceVariant
                }
                Repeater {
                    model: form.lines
                    delegate: Rectangle {
                        id: lineCard
                        required property int index
                        required property var modelData
                        objectName: "returnSaleLine"
                        Layout.fillWidth: true
                        implicitHeight: lineRow.implicitHeight + 16
                        radius: 8
                        color: BrixoTheme.surfaceContainer
                        RowLayout {
                            id: lineRow
                            anchors { fill: parent; leftMargin: 10; rightMargin: 10; topMargin: 8; bottomMargin: 8 }
                            spacing: 8
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text { Layout.fillWidth: true; text: lineCard.modelData.name; elide: Text.ElideRight
                                       font.family: BrixoTheme.bodyLarge.family; font.pixelSize: BrixoTheme.bodyLarge.pixelSize
                                       font.weight: Font.DemiBold; color: BrixoTheme.onSurface }
                                RowLayout {
                                    spacing: 0
                                    Text { text: lineCard.modelData.soldText; font.family: BrixoTheme.fontFamily
                                           font.pixelSize: 12; color: BrixoTheme.onSurfaceVariant }
                                    CurrencyText { amount: lineCard.modelData.price; prefix: "$"; font.pixelSize: 12
                                                   color: BrixoTheme.onSurfaceVariant }
                                }
                            }
                            Rectangle {
                                radius: 6
                                color: Qt.alpha(BrixoTheme.surfaceContainerHighest, 0.5)
                                implicitWidth: stepper.implicitWidth
                                implicitHeight: stepper.implicitHeight
                                RowLayout {
                                    id: stepper
                                    spacing: 0
                                    ToolButton {
                                        objectName: "returnStepDown"
                                        implicitWidth: 32
                                        implicitHeight: 32
                                        enabled: lineCard.modelData.chosen > 0
                                        ToolTip.visible: hovered
                                        ToolTip.text: L10n.t.sReducirCantidad
                                        Accessible.name: ToolTip.text
                                        contentItem: NamedIcon { name: "remove"; size: 20; color: BrixoTheme.primary
                                                                 opacity: parent.enabled ? 1 : 0.4
                                                                 horizontalAlignment: Text.AlignHCenter }
                                        onClicked: form.setChosen(lineCard.index, lineCard.modelData.chosen - 1)
                                    }
                                    Text {
                                        objectName: "returnStepValue"
                                        Layout.preferredWidth: 32
                                        horizontalAlignment: Text.AlignHCenter
                                        text: lineCard.modelData.chosen
                                        font.family: BrixoTheme.fontFamily
                                        font.pixelSize: 15
                                        font.bold: true
                                        color: BrixoTheme.onSurface
                                    }
                                    ToolButton {
                                        objectName: "returnStepUp"
                                        implicitWidth: 32
                                        implicitHeight: 32
                                        enabled: lineCard.modelData.chosen < lineCard.modelData.sold
                                        ToolTip.visible: hovered
                                        ToolTip.text: L10n.t.sAumentarCantidad
                                        Accessible.name: ToolTip.text
                                        contentItem: NamedIcon { name: "add"; size: 20; color: BrixoTheme.primary
                                                                 opacity: parent.enabled ? 1 : 0.4
                                                                 horizontalAlignment: Text.AlignHCenter }
                                        onClicked: form.setChosen(lineCard.index, lineCard.modelData.chosen + 1)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            ComboBox {
                Accessible.name: displayText
                objectName: "returnReason"
                Layout.fillWidth: true
                textRole: "text"
                valueRole: "value"
                model: (L10n.t, FilterChoices.returnReasons())
                currentIndex: (count, form.reason, Math.max(0, indexOfValue(form.reason)))
                onActivated: form.reason = currentValue
                Label { x: 12; y: -height / 2; text: L10n.t.sMotivo2; font: BrixoTheme.labelSmall
                        color: BrixoTheme.onSurfaceVariant; background: Rectangle { color: BrixoTheme.surfaceContainerLowest } }
            }

            TextArea {
                Accessible.name: placeholderText
                id: notes
                objectName: "returnNotes"
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                placeholderText: L10n.t.sNotasOpcional
                wrapMode: TextEdit.Wrap
                onTextChanged: form.notesText = text
            }

            Rectangle {
                objectName: "returnTotalRow"
                Layout.fillWidth: true
                implicitHeight: totalRow.implicitHeight + 24
                radius: 8
                color: Qt.alpha(BrixoTheme.errorContainer, 0.3)
                RowLayout {
                    id: totalRow
                    anchors { fill: parent; leftMargin: 16; rightMargin: 16; topMargin: 12; bottomMargin: 12 }
                    Text { Layout.fillWidth: true; text: L10n.t.sTotalADevolver; font.family: BrixoTheme.bodyLarge.family
                           font.pixelSize: BrixoTheme.bodyLarge.pixelSize; font.bold: true; color: BrixoTheme.onSurface }
                    CurrencyText {
                        objectName: "returnTotal"
                        amount: form.total
                        prefix: "-$"
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 18
                        font.bold: true
                        color: BrixoTheme.error
                    }
                }
            }
        }
    }

    actions: [
        Item { Layout.fillWidth: true; implicitWidth: 1; visible: form.hasSale },
        BrixoButton {
            objectName: "returnCancel"
            visible: form.hasSale
            variant: BrixoButton.Ghost
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "returnConfirm"
            visible: form.hasSale
            enabled: !form.submitting
            loading: form.submitting
            text: L10n.t.commonConfirm
            onActivated: form.confirm()
        }
    ]
}
