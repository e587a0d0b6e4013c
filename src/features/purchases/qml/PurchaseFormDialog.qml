pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.L10n
import Brixo.Purchases
import Brixo.Theme

// The purchase form, new or correcting: the add-line section (item, quantity with its steps, unit price),
// the lines, the notes and the total. Its model checks and writes; a failure keeps everything as it was.
ResponsiveDialog {
    id: root

    required property PurchaseServices services
    property SnackbarHost snackbars: null
    readonly property alias form: form
    // The window's width: the dialog sits on the window's overlay.
    readonly property bool wide: parent ? parent.width >= 600 : false

    function showNew() {
        form.startNew()
        open()
    }
    function showEditFrom(detail) {
        form.startEditFrom(detail)
        open()
    }
    // A row's edit opens once the purchase is read; nothing for one that is gone.
    function showEditOf(id) {
        form.startEditOf(id)
    }
    // The fields follow the model where it rewrote them (a filtered entry, a step, a reset).
    function syncFields() {
        if (search.text !== form.searchText)
            search.text = form.searchText
        if (quantity.text !== form.quantityText)
            quantity.text = form.quantityText
        if (price.text !== form.unitPriceText)
            price.text = form.unitPriceText
        if (notes.text !== form.notesText)
            notes.text = form.notesText
    }

    objectName: "purchaseForm"
    parent: Overlay.overlay
    title: form.title
    subtitle: form.subtitle
    sizeClass: Geometry.Large
    guard: UnsavedChangesGuard { tracker: tracker }

    DirtyTracker { id: tracker }
    PurchaseFormModel {
        id: form
        services: root.services
        onFieldsChanged: {
            form.dirty ? tracker.mark() : tracker.reset()
            root.syncFields()
        }
        onEditReady: root.open()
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

    // The label over a field that holds text.
    component FloatingLabel: Label {
        x: 12
        y: -height / 2
        leftPadding: 4
        rightPadding: 4
        font: BrixoTheme.labelSmall
        color: BrixoTheme.onSurfaceVariant
        background: Rectangle { color: BrixoTheme.surfaceContainerLowest }
    }

    component TotalRow: RowLayout {
        spacing: 8
        Text { text: L10n.t.sTotal2; font.family: BrixoTheme.bodyLarge.family; font.pixelSize: BrixoTheme.bodyLarge.pixelSize
               font.bold: true; color: BrixoTheme.onSurface }
        CurrencyText {
            objectName: "purchaseFormTotal"
            amount: form.total
            prefix: "$"
            font.family: BrixoTheme.bodyLarge.family
            font.pixelSize: BrixoTheme.bodyLarge.pixelSize
            font.bold: true
        }
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        spacing: 16

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            width: 64
            height: 64
            visible: form.loading
            running: visible
        }
        Text {
            objectName: "purchaseCatalogueError"
            Layout.fillWidth: true
            visible: !form.loading && form.catalogueError !== ""
            wrapMode: Text.Wrap
            text: form.catalogueError
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.error
        }

        ColumnLayout {
            objectName: "purchaseAddSection"
            Layout.fillWidth: true
            visible: !form.loading && form.catalogueError === ""
            spacing: 12

            InventoryItemSearchField {
                id: search
                objectName: "purchaseItemSearch"
                Layout.fillWidth: true
                model: form.choices
                showKind: true
                onEdited: text => form.searchText = text
                onSelected: row => form.choose(row)
            }

            GridLayout {
                Layout.fillWidth: true
                columns: root.wide ? 2 : 1
                columnSpacing: 12
                rowSpacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 4
                    OutlinedField {
                        id: quantity
                        objectName: "purchaseQuantity"
                        Layout.fillWidth: true
                        label: L10n.t.sCantidad2
                        hasError: form.quantityError !== ""
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        rightPadding: 104
                        text: "1"
                        onTextEdited: form.quantityText = text
                        FloatingLabel { visible: quantity.text !== ""; text: L10n.t.sCantidad2 }
                        RowLayout {
                            anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
                            spacing: 0
                            Text {
                                Layout.rightMargin: 4
                                text: form.unitText
                                font: BrixoTheme.bodyMedium
                                color: BrixoTheme.onSurfaceVariant
                            }
                            ToolButton {
                                objectName: "purchaseQuantityDown"
                                implicitWidth: 36
                                ToolTip.visible: hovered
                                ToolTip.text: L10n.t.commonDecrement
                                Accessible.name: ToolTip.text
                                contentItem: NamedIcon { name: "remove"; size: 18; horizontalAlignment: Text.AlignHCenter }
                                onClicked: form.stepDown()
                            }
                            ToolButton {
                                objectName: "purchaseQuantityUp"
                                implicitWidth: 36
                                ToolTip.visible: hovered
                                ToolTip.text: L10n.t.commonIncrement
                                Accessible.name: ToolTip.text
                                contentItem: NamedIcon { name: "add"; size: 18; horizontalAlignment: Text.AlignHCenter }
                                onClicked: form.stepUp()
                            }
                        }
                    }
                    Text {
                        objectName: "purchaseQuantityError"
                        visible: form.quantityError !== ""
                        text: form.quantityError
                        font: BrixoTheme.labelSmall
                        color: BrixoTheme.error
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 4
                    OutlinedField {
                        id: price
                        objectName: "purchaseUnitPrice"
                        Layout.fillWidth: true
                        label: L10n.t.sPrecioUnitario3
                        hasError: form.unitPriceError !== ""
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        onTextEdited: form.unitPriceText = text
                        FloatingLabel { visible: price.text !== ""; text: L10n.t.sPrecioUnitario3 }
                    }
                    Text {
                        objectName: "purchaseUnitPriceError"
                        visible: form.unitPriceError !== ""
                        text: form.unitPriceError
                        font: BrixoTheme.labelSmall
                        color: BrixoTheme.error
                    }
                }
            }

            BrixoPrimaryButton {
                objectName: "purchaseAddLine"
                Layout.alignment: Qt.AlignRight
                enabled: form.canAdd
                opacity: enabled ? 1 : 0.4
                text: L10n.t.commonAdd
                iconName: "add"
                onActivated: form.addLine()
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: form.lineCount > 0
            spacing: 8
            Text {
                text: L10n.t.sArticulosDeLaCompra
                font.family: BrixoTheme.titleMedium.family
                font.pixelSize: BrixoTheme.titleMedium.pixelSize
                font.bold: true
                color: BrixoTheme.onSurface
            }
            ListView {
                objectName: "purchaseFormLines"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 240)
                clip: true
                spacing: 8
                boundsBehavior: Flickable.StopAtBounds
                model: form.lines
                delegate: PurchaseLineTile {
                    required property int index
                    required property var modelData
                    width: ListView.view.width
                    line: modelData
                    removable: true
                    onRemoveRequested: form.removeLine(index)
                }
            }
        }

        // Notes of several lines, two of them in view; longer notes scroll inside the field.
        Item {
            Layout.fillWidth: true
            implicitHeight: notes.topPadding + notes.bottomPadding + 2 * notesMetrics.lineSpacing
            FontMetrics { id: notesMetrics; font: notes.font }
            ScrollView {
                anchors.fill: parent
                TextArea {
                    id: notes
                    objectName: "purchaseNotes"
                    Accessible.name: L10n.t.sNotasOpcional
                    Accessible.description: placeholderText
                    placeholderText: L10n.t.sComentariosSobreLaCompra
                    placeholderTextColor: BrixoTheme.onSurfaceVariant
                    wrapMode: TextEdit.Wrap
                    font: BrixoTheme.bodyLarge
                    color: BrixoTheme.onSurface
                    leftPadding: 44
                    rightPadding: 16
                    topPadding: 14
                    bottomPadding: 14
                    inputMethodHints: Qt.ImhMultiLine
                    onTextChanged: form.notesText = text
                    background: Rectangle {
                        radius: 8
                        color: "transparent"
                        border.width: notes.activeFocus ? 2 : 1
                        border.color: notes.activeFocus ? BrixoTheme.primary : BrixoTheme.outlineVariant
                    }
                }
            }
            NamedIcon {
                x: 12
                y: notes.topPadding
                name: "notes"
                size: 20
                color: BrixoTheme.onSurfaceVariant
            }
            FloatingLabel { visible: notes.text !== ""; text: L10n.t.sNotasOpcional }
        }

        TotalRow {
            visible: !root.wide
            Layout.alignment: Qt.AlignRight
        }
    }

    actions: [
        TotalRow { visible: root.wide },
        Item { Layout.fillWidth: true; implicitWidth: 1 },
        BrixoButton {
            objectName: "purchaseCancel"
            variant: BrixoButton.Ghost
            enabled: !form.saving
            text: L10n.t.commonCancel
            onActivated: root.requestClose(undefined)
        },
        BrixoPrimaryButton {
            objectName: "purchaseSave"
            enabled: form.lineCount > 0 && !form.saving
            opacity: form.lineCount > 0 ? 1 : 0.4
            loading: form.saving
            text: L10n.t.commonSave
            iconName: "check"
            onActivated: form.submit()
        }
    ]
}
