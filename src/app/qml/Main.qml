import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brixo.App
import Brixo.Components
import Brixo.L10n
import Brixo.Router
import Brixo.Session
import Brixo.Theme
// Sign-in, start-up pages and working turns.
import Brixo.Auth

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

    // The pages and the hosts of the window's dialogs load by address when first needed: built in, the
    // type loader would read the whole shell, every sign-in page and each dialog before the first frame.
    readonly property url rootPageUrl: "qrc:/qt/qml/Brixo/Shell/qml/RootPage.qml"
    readonly property var startupPageUrls: ({
        ClientSetupRoute: "qrc:/qt/qml/Brixo/Auth/qml/ClientSetupPage.qml",
        AdminSetupRoute: "qrc:/qt/qml/Brixo/Auth/qml/AdminSetupPage.qml",
        AuthRoute: "qrc:/qt/qml/Brixo/Auth/qml/AuthPage.qml"
    })
    // Loads a host on its first request and returns it to answer that one; the host answers the later ones.
    function firstRequestHost(loader, url, properties) {
        loader.setSource(url, properties)
        return loader.item
    }

    // The open's own pages exist only while their phase lasts, and load by address: a usual start shows
    // neither, and building them laid out their texts and loaded their fonts before the first frame.
    Loader {
        anchors.fill: parent
        active: App.phase === App.WaitingForFile
        source: "qrc:/qt/qml/Brixo/Shell/qml/DatabaseWaitingPage.qml"
    }
    Loader {
        id: openErrorPage
        anchors.fill: parent
        // Each failure comes with a phase change, so the page is made afresh with its values.
        function follow() {
            if (App.phase === App.OpenFailed)
                setSource("qrc:/qt/qml/Brixo/Shell/qml/DatabaseOpenErrorPage.qml",
                          { message: App.openErrorMessage, filePath: App.openErrorFile,
                            retryable: App.openRetryable })
            else
                source = ""
        }
        Component.onCompleted: follow()
        onLoaded: item.retry.connect(App.retryOpen)
        Connections {
            target: App
            function onPhaseChanged() { openErrorPage.follow() }
        }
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
                readonly property url placeholderUrl: "qrc:/qt/qml/Brixo/Shell/qml/PlaceholderPage.qml"
                // Only the first page shown is built in: every other one loads by its address on its first
                // visit, so that the start reads neither the shell nor the sign-in pages.
                Component.onCompleted: {
                    if (modelData === "StartupModeRoute")
                        sourceComponent = startupModePage
                    else if (modelData === "RootRoute")
                        setSource(window.rootPageUrl, { model: App.rootView, gate: App.connectionGate,
                                                        subNavigation: App.subNavigation, scope: App,
                                                        snackbars: snackbarHost })
                    else if (window.startupPageUrls[modelData])
                        setSource(window.startupPageUrls[modelData],
                                  { services: App.startup, router: App.router, stackIndex: index })
                    else if (pageUrl.toString() !== "")
                        setSource(pageUrl, { scope: App, stackIndex: index })
                    else
                        setSource(placeholderUrl, { routeName: modelData, stackIndex: index, router: App.router })
                }
                onLoaded: if (item.hasOwnProperty("snackbars")) item.snackbars = snackbarHost
                Component {
                    id: startupModePage
                    StartupModePage { services: App.startup; router: App.router; stackIndex: routeLoader.index }
                }
            }
        }
    }

    // Sign-in, start-up pages and working turns: the dialogs of the shift control, whose host loads on the
    // first request (nobody can ask before signing in).
    Loader {
        id: workingTurnDialogHost
        objectName: "workingTurnDialogHost"
        anchors.fill: parent
        visible: App.phase === App.Running
    }
    Connections {
        target: ShiftControl
        enabled: !workingTurnDialogHost.item
        function onDialogRequested() {
            window.firstRequestHost(workingTurnDialogHost,
                                    "qrc:/qt/qml/Brixo/WorkingTurns/qml/WorkingTurnDialogHost.qml",
                                    { turns: App.workingTurn, snackbars: snackbarHost }).show()
        }
    }

    // The return dialog and the transaction detail that other screens ask the window for.
    Loader { id: returnDialogHost }
    Connections {
        target: App.returnDialogRequests
        enabled: !returnDialogHost.item
        function onRequested(subject) {
            window.firstRequestHost(returnDialogHost, "qrc:/qt/qml/Brixo/Returns/qml/ReturnDialogHost.qml",
                                    { requests: App.returnDialogRequests, services: App.returnServices,
                                      snackbars: snackbarHost }).dialog.show(subject)
        }
    }
    Loader { id: transactionDetailHost }
    Connections {
        target: App.transactionDetailRequests
        enabled: !transactionDetailHost.item
        function onRequested(subject) {
            window.firstRequestHost(transactionDetailHost,
                                    "qrc:/qt/qml/Brixo/Transactions/qml/TransactionDetailHost.qml",
                                    { requests: App.transactionDetailRequests, services: App.transactionServices,
                                      snackbars: snackbarHost }).dialog.show(subject)
        }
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

    // The check after the first frame found the data file damaged: said once, until acknowledged. The
    // dialog is made with the notice, which most runs never give, from its address.
    property var damagedFileDialog: null
    // Tickets: the printer of a print, and the file a ticket is saved as when nothing printed.
    Loader { id: printerChoiceHost }
    Connections {
        target: App.printerChoices
        enabled: !printerChoiceHost.item
        function onRequested(request, printers) {
            window.firstRequestHost(printerChoiceHost, "qrc:/qt/qml/Brixo/Tickets/qml/PrinterChoiceDialog.qml",
                                    { requests: App.printerChoices }).ask(request, printers)
        }
    }
    Loader { id: ticketShareHost }
    Connections {
        target: App.ticketShares
        enabled: !ticketShareHost.item
        function onRequested(request, title, suggestedFile) {
            window.firstRequestHost(ticketShareHost, "qrc:/qt/qml/Brixo/Export/qml/SaveFileDialog.qml",
                                    { requests: App.ticketShares }).ask(request, title, suggestedFile)
        }
    }
    Connections {
        target: App
        function onDamagedFileNoticeChanged() {
            if (!window.damagedFileDialog)
                window.damagedFileDialog =
                    Qt.createComponent("qrc:/qt/qml/Brixo/Auth/qml/NoticeDialog.qml").createObject(window)
            window.damagedFileDialog.show(App.damagedFileNotice)
        }
    }
}
