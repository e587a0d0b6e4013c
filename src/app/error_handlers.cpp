/*
 * Sends two kinds of trouble to AppLogger: messages from Qt's logging, and exceptions that escape
 * an event's delivery. Neither path ends the process itself.
 */
#include "app/error_handlers.h"

#include "core/logging/app_logger.h"
#include "core/services/error_stack.h"
#include "core/services/task_spawner.h"

#include <cstring>

namespace brixo {

namespace {

QtMessageHandler previousHandler = nullptr;

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Our own records come through here too, on their way to the console.
    const bool ours = context.category && std::strcmp(context.category, "brixo") == 0;
    // Logging a "brixo" record again would bring it back here without end. Debug and info messages
    // skip the log but still reach the previous handler.
    if (!ours && type != QtDebugMsg && type != QtInfoMsg) {
        const QString where =
            context.file ? QStringLiteral("%1:%2").arg(QString::fromUtf8(context.file)).arg(context.line)
                         : QString();
        AppLogger::error(QStringLiteral("Qt error: ") + message + QLatin1Char('\n') + where);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void installMessageHandler() {
    // Keeps the handler being replaced so messages can be passed on; a second call would store
    // handleMessage itself and make it recurse.
    previousHandler = qInstallMessageHandler(handleMessage);
}

BrixoApplication::BrixoApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool BrixoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        AppLogger::error(QStringLiteral("Platform error: ") + errorText(error) + QLatin1Char('\n') +
                         errorStack(error));
        // True reports the event as handled.
        return true;
    }
}

} // namespace brixo
