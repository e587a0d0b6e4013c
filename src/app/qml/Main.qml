import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brixo.App
import Brixo.Components
import Brixo.L10n
import Brixo.Router
import Brixo.Shell
import Brixo.Theme
import Brixo.Tickets
import Brixo.Export
// Sign-in, start-up pages and working turns.
import Brixo.WorkingTurns
import Brixo.Auth
// The return dialog and the transaction detail that other screens ask the window for.
import Brixo.Returns
import Brixo.Transactions

ApplicationWindow {
    id: window

    width: 1280
    height: 800
    visible: true
    title: L10n.t.appTitle
    font.family: BrixoTheme.fontFamily
    color: BrixoTheme.surface

    Material.theme: BrixoTheme.dark ? Material.Dark : Material.Light
    Material.primary: BrixoTheme.primary
    Material.accent: BrixoTheme.primary
    Material.background: BrixoTheme.surface
    Material.foreground: BrixoTheme.onSurface

    Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.Linear } }

    DatabaseWaitingPage {
        anchors.fill: parent
        visible: App.phase === App.WaitingForFile
    }
    DatabaseOpenErrorPage {
        anchors.fill: parent
        visible: App.phase === App.OpenFailed
        message: App.openErrorMessage
        filePath: App.openErrorFile
        retryable: App.openRetryable
        onRetry: App.retryOpen()
    }

    // The root stack: one full-size page per route, only the top one visible and enabled; covered pages
    // stay alive. The list model changes only past the part of the stack that stayed, so a push or a back
    // keeps the pages below (a list of names as the model would rebuild every page on every change).
    ListModel { id: stackModel }
    function followStack() {
        const names = App.router.stack
        let kept = 0
        while (kept < stackModel.count && kept < names.length && stackModel.get(kept).routeName === names[kept])
            ++kept
        if (stackModel.count > kept)
            stackModel.remove(kept, stackModel.count - kept)
        for (let i = kept; i < names.length; ++i)
            stackModel.append({ routeName: names[i] })
    }
    Connections {
        target: App.router
        function onStackChanged() { window.followStack() }
    }
    Component.onCompleted: followStack()

    Item {
        objectName: "routerView"
        anchors.fill: parent
        visible: App.phase === App.Running

        Repeater {
            model: stackModel
            delegate: Loader {
                id: routeLoader
                required property int index
                required property string routeName
                readonly property string modelData: routeName
                anchors.fill: parent
                visible: index === App.router.stack.length - 1
                enabled: visible
                readonly property url pageUrl: RoutePages.pageUrl(modelData)
                sourceComponent: modelData === "RootRoute" ? rootPage
                    : (startupPages[modelData] ?? (pageUrl.toString() !== "" ? null : placeholder))
                Component.onCompleted: if (!sourceComponent)
                    setSource(pageUrl, { scope: App, stackIndex: index })
                onLoaded: if (item.hasOwnProperty("snackbars")) item.snackbars = snackbarHost
                // Sign-in, start-up pages and working turns.
                readonly property var startupPages: ({ StartupModeRoute: startupModePage,
                                                       ClientSetupRoute: clientSetupPage,
                                                       AdminSetupRoute: adminSetupPage,
                                                       AuthRoute: authPage })
                Component {
                    id: startupModePage
                    StartupModePage { services: App.startup; router: App.router; stackIndex: routeLoader.index }
                }
                Component {
                    id: clientSetupPage
                    ClientSetupPage { services: App.startup; router: App.router; stackIndex: routeLoader.index }
                }
                Component {
                    id: adminSetupPage
                    AdminSetupPage { services: App.startup; router: App.router; stackIndex: routeLoader.index }
                }
                Component {
                    id: authPage
                    AuthPage { services: App.startup; router: App.router; stackIndex: routeLoader.index }
                }

                Component {
                    id: rootPage
                    RootPage {
                        model: App.rootView
                        gate: App.connectionGate
                        subNavigation: App.subNavigation
                        scope: App
                        snackbars: snackbarHost
                    }
                }
                Component {
                    id: placeholder
                    PlaceholderPage {
                        routeName: routeLoader.modelData
                        stackIndex: routeLoader.index
                        router: App.router
                    }
                }
            }
        }
    }

    // Sign-in, start-up pages and working turns: the dialogs of the shift control.
    WorkingTurnDialogHost {
        visible: App.phase === App.Running
        turns: App.workingTurn
    }

    // The return dialog and the transaction detail that other screens ask the window for.
    ReturnDialogHost {
        requests: App.returnDialogRequests
        services: App.returnServices
        snackbars: snackbarHost
    }
    TransactionDetailHost {
        requests: App.transactionDetailRequests
        services: App.transactionServices
        snackbars: snackbarHost
    }

    // Each notice once, as an error snackbar, above every page and dialog.
    SnackbarHost {
        id: snackbarHost
        objectName: "snackbars"
        parent: Overlay.overlay
    }
    Connections {
        target: App.notifications
        function onNotice(message) {
            snackbarHost.show(message, SnackbarHost.Error)
        }
    }

    // The check after the first frame found the data file damaged: said once, until acknowledged.
    NoticeDialog { id: damagedFileDialog }
    // Tickets: the printer of a print, and the file a ticket is saved as when nothing printed.
    PrinterChoiceDialog { requests: App.printerChoices }
    SaveFileDialog { requests: App.ticketShares }
    Connections {
        target: App
        function onDamagedFileNoticeChanged() {
            damagedFileDialog.show(App.damagedFileNotice)
        }
    }
}
