import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Brixo.Components
import Brixo.Forms
import Brixo.L10n
import Brixo.Theme

// The picture list of a form: pick or drop files, drag tiles into another order, remove; the first is the main one.
Rectangle {
    id: root

    property alias control: picker.control
    property SnackbarHost snackbars: null
    readonly property int count: picker.sources.length
    property bool dragging: false

    implicitHeight: frame.implicitHeight
    radius: 12
    color: dragging ? Qt.alpha(BrixoTheme.primary, 0.08) : "transparent"
    border.width: dragging ? 3 : 0
    border.color: BrixoTheme.primary
    Behavior on color { ColorAnimation { duration: 200 } }

    ImagePickerModel {
        id: picker
        onLoadFailed: message => { if (root.snackbars) root.snackbars.show(message, SnackbarHost.Error) }
    }

    FileDialog {
        id: dialog
        title: L10n.t.sSeleccioneLasImagenes
        fileMode: FileDialog.OpenFiles
        nameFilters: ["Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"]
        onAccepted: picker.addPicked(selectedFiles)
    }

    DropArea {
        anchors.fill: parent
        onEntered: drag => root.dragging = drag.hasUrls
        onExited: root.dragging = false
        onDropped: drop => {
            root.dragging = false
            picker.addDropped(drop.urls)
        }
    }

    BrixoOutlinerContainer {
        id: frame
        width: root.width

        ColumnLayout {
            width: frame.width - 32
            spacing: 12

            Rectangle {
                objectName: "emptyArea"
                visible: root.count === 0
                Layout.fillWidth: true
                implicitHeight: 160
                radius: 12
                color: emptyHover.hovered ? Qt.alpha(BrixoTheme.primary, 0.05) : "transparent"
                border.width: 2
                border.color: emptyHover.hovered ? BrixoTheme.primary : Qt.alpha(BrixoTheme.outline, 0.4)
                HoverHandler { id: emptyHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: dialog.open() }
                Accessible.role: Accessible.Button
                Accessible.name: L10n.t.commonAdd
                Accessible.onPressAction: dialog.open()
                ColumnLayout {
                    anchors.centerIn: parent
                    spacing: 8
                    NamedIcon { Layout.alignment: Qt.AlignHCenter; name: "add_photo_alternate"; size: 48; color: BrixoTheme.primary }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: L10n.t.sArrastraImagenesAquiOHazClicParaSeleccionar
                        font.family: BrixoTheme.fontFamily
                        color: BrixoTheme.onSurface
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: L10n.t.sPngJpgMultiplesArchivosPermitidos
                        font.family: BrixoTheme.fontFamily
                        font.pixelSize: 11
                        color: BrixoTheme.onSurfaceVariant
                    }
                }
            }

            Flow {
                Layout.fillWidth: true
                visible: root.count > 0
                spacing: 12

                Repeater {
                    model: picker.sources
                    delegate: Rectangle {
                        id: tile

                        required property int index
                        required property url modelData

                        width: 110
                        height: 110
                        radius: 12
                        clip: true
                        color: BrixoTheme.surfaceContainerHigh
                        Image {
                            id: picture
                            anchors.fill: parent
                            source: tile.modelData
                            sourceSize: Qt.size(220, 220)
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        NamedIcon {
                            anchors.centerIn: parent
                            visible: picture.status === Image.Error
                            name: "broken_image"
                            size: 32
                            color: BrixoTheme.onSurfaceVariant
                        }
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 28
                            gradient: Gradient {
                                GradientStop { position: 0; color: "transparent" }
                                GradientStop { position: 1; color: tile.index === 0 ? Qt.alpha(BrixoTheme.primary, 0.85) : Qt.rgba(0, 0, 0, 0.5) }
                            }
                            Row {
                                anchors.left: parent.left
                                anchors.leftMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                NamedIcon { visible: tile.index === 0; name: "star"; size: 14; color: "white" }
                                Text {
                                    text: tile.index === 0 ? L10n.t.sPrincipal : String(tile.index + 1)
                                    font.family: BrixoTheme.fontFamily
                                    font.pixelSize: 11
                                    color: "white"
                                }
                            }
                        }
                        Rectangle {
                            objectName: "remove" + tile.index
                            anchors.top: parent.top
                            anchors.right: parent.right
                            anchors.margins: 6
                            width: 24
                            height: 24
                            radius: 12
                            color: Qt.rgba(0, 0, 0, 0.55)
                            NamedIcon { anchors.centerIn: parent; name: "close"; size: 16; color: "white" }
                            TapHandler { onTapped: picker.remove(tile.index) }
                            Accessible.role: Accessible.Button
                            Accessible.name: L10n.t.sQuitarImagen
                            Accessible.onPressAction: picker.remove(tile.index)
                        }
                        DropArea {
                            anchors.fill: parent
                            keys: ["brixo/image-tile"]
                            onDropped: drop => picker.move(drop.source.index, tile.index)
                        }
                        Drag.active: tileDrag.active
                        Drag.keys: ["brixo/image-tile"]
                        Drag.source: tile
                        DragHandler { id: tileDrag; onActiveChanged: if (!active) tile.Drag.drop() }
                    }
                }

                Rectangle {
                    width: 110
                    height: 110
                    radius: 12
                    color: addHover.hovered ? Qt.alpha(BrixoTheme.primary, 0.05) : "transparent"
                    border.width: 2
                    border.color: addHover.hovered ? BrixoTheme.primary : Qt.alpha(BrixoTheme.outline, 0.4)
                    HoverHandler { id: addHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: dialog.open() }
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.t.commonAdd
                    Accessible.onPressAction: dialog.open()
                    ColumnLayout {
                        anchors.centerIn: parent
                        NamedIcon { Layout.alignment: Qt.AlignHCenter; name: "add"; size: 28; color: BrixoTheme.primary }
                        Text { Layout.alignment: Qt.AlignHCenter; text: L10n.t.commonAdd; font.family: BrixoTheme.fontFamily; color: BrixoTheme.primary }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                visible: root.count > 0
                Text {
                    Layout.fillWidth: true
                    text: L10n.t.imagesCountReorder(root.count)
                    font.family: BrixoTheme.fontFamily
                    font.pixelSize: 12
                    color: BrixoTheme.onSurfaceVariant
                }
                BrixoButton {
                    variant: BrixoButton.Ghost
                    iconName: "add_photo_alternate"
                    text: L10n.t.commonAddMore
                    onActivated: dialog.open()
                }
            }
        }
    }
}
