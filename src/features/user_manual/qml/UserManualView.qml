import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brixo.Components
import Brixo.Help
import Brixo.L10n
import Brixo.Theme
import Brixo.UserManual

// The user manual: one section at a time, or the results of the search over every section, in the
// interface language. The settings module gives it its frame; the stand-alone page asks for the app bar.
Page {
    id: view

    // The stored name of the interface language; system until the setting is read.
    property string languageName: "system"
    property bool showAppBar: false
    readonly property alias model: manual

    signal back()

    objectName: "userManualView"
    background: Rectangle { color: BrixoTheme.surface }

    UserManualModel {
        id: manual
        languageName: view.languageName
    }
    Connections {
        target: L10n
        function onLanguageChanged() { manual.refreshLabels() }
    }

    header: ToolBar {
        objectName: "manualAppBar"
        visible: view.showAppBar
        height: visible ? implicitHeight : 0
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
                Layout.fillWidth: true
                text: L10n.t.sManualDeUsuario
                elide: Text.ElideRight
                font: BrixoTheme.titleLarge
                color: BrixoTheme.onSurface
            }
        }
    }

    ColumnLayout {
        id: column
        objectName: "manualColumn"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.margins: 16
        width: HelpLayout.manualColumnWidth(view.width - 32)
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: L10n.t.sGuiaCompletaDeBrixo
            wrapMode: Text.Wrap
            font: BrixoTheme.headlineMedium
            color: BrixoTheme.onSurface
        }
        Label {
            Layout.fillWidth: true
            text: L10n.t.sConsultaLasFuncionesLosPasosDeUsoLos
            wrapMode: Text.Wrap
            font: BrixoTheme.bodyMedium
            color: BrixoTheme.onSurfaceVariant
        }

        OutlinedField {
            id: search
            objectName: "manualSearchField"
            Layout.fillWidth: true
            label: L10n.t.sBuscarEnElManual
            placeholderText: activeFocus || text !== "" ? L10n.t.sEscribeParaBuscarTemasOSecciones
                                                        : L10n.t.sBuscarEnElManual
            leftPadding: 44
            rightPadding: manual.clearVisible ? 44 : 16
            text: manual.query
            onTextEdited: manual.query = text

            NamedIcon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: BrixoTheme.onSurfaceVariant
            }
            ToolButton {
                objectName: "manualClearSearch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: manual.clearVisible
                contentItem: NamedIcon { name: "clear"; size: 20; horizontalAlignment: Text.AlignHCenter
                                         color: BrixoTheme.onSurfaceVariant }
                ToolTip.visible: hovered
                ToolTip.text: L10n.t.commonClearSearch
                Accessible.name: ToolTip.text
                onClicked: manual.query = ""
            }
        }

        Item {
            id: body
            objectName: "manualBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property bool wide: HelpLayout.manualWide(width)

            ManualSectionNavigation {
                id: navigation
                visible: body.wide
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: HelpLayout.manualNavigationWidth()
                sections: manual.sections
                selectedId: manual.selectedId
                onSelected: id => manual.selectedId = id
            }

            ColumnLayout {
                anchors.left: body.wide ? navigation.right : parent.left
                anchors.leftMargin: body.wide ? 16 : 0
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                spacing: 8

                Label {
                    visible: !body.wide
                    text: L10n.t.sSeccion
                    font: BrixoTheme.labelMedium
                    color: BrixoTheme.onSurfaceVariant
                }
                ComboBox {
                    Accessible.name: displayText
                    objectName: "manualSectionDropDown"
                    Layout.fillWidth: true
                    visible: !body.wide
                    model: manual.sections
                    textRole: "title"
                    valueRole: "id"
                    currentIndex: manual.selectedIndex
                    onActivated: index => manual.selectedId = manual.sections[index].id
                }

                ListView {
                    id: content
                    objectName: "manualContent"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: !manual.noResults
                    clip: true
                    spacing: 12
                    boundsBehavior: Flickable.StopAtBounds
                    model: manual.rows
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Loader {
                        required property var modelData
                        width: ListView.view.width
                        sourceComponent: modelData.kind === "topic" ? topicRow : textRow
                        Component {
                            id: topicRow
                            ManualTopicCard { topic: modelData.topic }
                        }
                        Component {
                            id: textRow
                            Label {
                                objectName: "manualRow_" + modelData.kind
                                text: modelData.text
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                topPadding: modelData.kind === "heading" ? 8 : 0
                                font: modelData.kind === "summary" ? BrixoTheme.bodyMedium
                                      : (modelData.kind === "title" ? BrixoTheme.headlineMedium
                                                                    : BrixoTheme.titleLarge)
                                color: modelData.kind === "summary" ? BrixoTheme.onSurfaceVariant
                                                                    : BrixoTheme.onSurface
                            }
                        }
                    }
                }
                EmptyState {
                    objectName: "manualNoResults"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: manual.noResults
                    iconName: "search_off"
                    title: L10n.t.commonNoResults
                    message: L10n.t.sNoSeEncontraronTemasParaLaBusqueda
                }
            }
        }
    }
}
