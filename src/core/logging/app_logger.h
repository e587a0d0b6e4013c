#pragma once

#include <QString>
#include <QStringView>
#include <functional>

namespace brixo {

// Levels follow the numeric scale the rest of the system logs with.
enum class LogLevel { Debug = 500, Info = 800, Warning = 900, Error = 1000 };

struct LogRecord {
    LogLevel level;
    QString tag;
    QString message;
};

// The application's logger: one call per level, each with an optional tag ("brixo" by default).
class AppLogger {
public:
    using Sink = std::function<void(const LogRecord&)>;

    static void debug(const QString& message, const QString& tag = defaultTag());
    static void info(const QString& message, const QString& tag = defaultTag());
    static void warning(const QString& message, const QString& tag = defaultTag());
    static void error(const QString& message, const QString& tag = defaultTag());

    // Logs at the level a word names: "DEBUG", "INFO", "WARN" or "ERROR", exactly; any other word is INFO.
    static void log(QStringView levelWord, const QString& message, const QString& tag = defaultTag());
    [[nodiscard]] static LogLevel levelOf(QStringView levelWord);

    // Replaces the output (tests capture records this way); an empty sink restores the default.
    static void setSink(Sink sink);

    static QString defaultTag() { return QStringLiteral("brixo"); }

private:
    static void log(LogLevel level, const QString& message, const QString& tag);
};

} // namespace brixo
