import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Help
import Brixo.L10n
import Brixo.Legal
import Brixo.Theme

// A legal document with its app bar: the last-updated line, then each section's title and paragraphs.
Page {
    id: view

    property alias document: content.document
    // The stored name of the interface language; system until the setting is read.
    property alias languageName: content.languageName
    required property string documentTitle

    signal back()

    background: Rectangle { color: BrixoTheme.surface }

    LegalDocumentModel { id: content }

    header: ToolBar {
        background: Rectangle { color: BrixoTheme.surface }
        RowLayout {
            anchors.fill: parent
            spacing: 8
            ToolButton {
                objectName: "backButton"
                Accessible.name: L10n.t.commonBack
                contentItem: NamedIcon { name: "arrow_back"; horizontalAlignment: Text.AlignHCenter }
                onClicked: view.back()
            }
            Label {
                objectName: "legalDocumentTitle"
                Layout.fillWidth: true
                text: view.documentTitle
                elide: Text.ElideRight
                font: BrixoTheme.titleLarge
                color: BrixoTheme.onSurface
            }
        }
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            objectName: "legalDocumentColumn"
            x: (scroll.width - width) / 2
            width: Math.min(HelpLayout.legalDocumentWidth(scroll.width), scroll.width - 32)
            spacing: 20

            Item { Layout.preferredHeight: 4 }
            Label {
                objectName: "legalLastUpdated"
                Layout.fillWidth: true
                text: L10n.t.sUltimaActualizacionLegallastupdated(content.lastUpdated)
                wrapMode: Text.Wrap
                font.italic: true
                font.pixelSize: BrixoTheme.bodyMedium.pixelSize - 1
                color: BrixoTheme.outline
            }
            Repeater {
                model: content.sections
                delegate: ColumnLayout {
                    id: section
                    required property var modelData
                    objectName: "legalSection"
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        Layout.fillWidth: true
                        text: section.modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.bold: true
                        font.pixelSize: BrixoTheme.titleMedium.pixelSize
                        color: BrixoTheme.onSurface
                    }
                    Repeater {
                        model: section.modelData.paragraphs
                        delegate: Label {
                            required property string modelData
                            objectName: "legalParagraph"
                            Layout.fillWidth: true
                            text: modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            lineHeight: 1.5
                            font: BrixoTheme.bodyMedium
                            color: BrixoTheme.onSurfaceVariant
                        }
                    }
                }
            }
            Item { Layout.preferredHeight: 16 }
        }
    }
}
