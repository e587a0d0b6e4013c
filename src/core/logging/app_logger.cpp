/*
 * Brings every logging call to one private log(), which builds the record and hands it to the
 * installed sink or, when there is none, to Qt's logging. One mutex covers both the sink's
 * replacement and its use. The sink runs with that mutex held and the mutex is not recursive, so a
 * sink must neither log through AppLogger nor call setSink.
 */
#include "core/logging/app_logger.h"

#include <QLoggingCategory>
#include <mutex>

namespace brixo {

namespace {

Q_LOGGING_CATEGORY(brixoLog, "brixo")

std::mutex& sinkMutex() {
    // Built on first use, so logging during another file's static initialisation finds it ready.
    static std::mutex mutex;
    return mutex;
}

AppLogger::Sink& sinkSlot() {
    static AppLogger::Sink sink;
    return sink;
}

void writeToQtLog(const LogRecord& record) {
    // Both values go in with one arg call, so a "%1" inside the tag is not filled with the
    // message.
    const QString line = QStringLiteral("[%1] %2").arg(record.tag, record.message);
    switch (record.level) {
    case LogLevel::Debug:
        qCDebug(brixoLog).noquote() << line;
        break;
    case LogLevel::Info:
        qCInfo(brixoLog).noquote() << line;
        break;
    case LogLevel::Warning:
        qCWarning(brixoLog).noquote() << line;
        break;
    case LogLevel::Error:
        qCCritical(brixoLog).noquote() << line;
        break;
    }
}

} // namespace

void AppLogger::debug(const QString& message, const QString& tag) {
    log(LogLevel::Debug, message, tag);
}
void AppLogger::info(const QString& message, const QString& tag) {
    log(LogLevel::Info, message, tag);
}
void AppLogger::warning(const QString& message, const QString& tag) {
    log(LogLevel::Warning, message, tag);
}
void AppLogger::error(const QString& message, const QString& tag) {
    log(LogLevel::Error, message, tag);
}

LogLevel AppLogger::levelOf(QStringView levelWord) {
    if (levelWord == u"DEBUG")
        return LogLevel::Debug;
    if (levelWord == u"WARN")
        return LogLevel::Warning;
    if (levelWord == u"ERROR")
        return LogLevel::Error;
    return LogLevel::Info;
}

void AppLogger::log(QStringView levelWord, const QString& message, const QString& tag) {
    log(levelOf(levelWord), message, tag);
}

// The lock makes this wait for a record being written; once it returns, the former sink is not
// called again.
void AppLogger::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

void AppLogger::log(LogLevel level, const QString& message, const QString& tag) {
    const LogRecord record{level, tag, message};
    std::lock_guard lock(sinkMutex());
    if (sinkSlot())
        sinkSlot()(record);
    else
        writeToQtLog(record);
}

} // namespace brixo
