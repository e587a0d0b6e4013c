#include "core/logging/app_logger.h"
#include "data/app_database/app_database.h"
#include "data/database/connection.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTimer>
#include <optional>
#include <utility>

namespace {

using brixo::AppDatabase;
using brixo::AppLogger;
using brixo::Connection;

// The first statement of the application: it opens the database file and brings it to the current schema.
// Language and theme are applied by the shell once it reads them; for now they are only logged.
QCoro::Task<> loadAppearanceSettings(AppDatabase& database) {
    try {
        auto& settings = database.appSettingsDao();
        const auto [locale, themeMode] =
            co_await database.database().run([&settings](Connection& connection) {
                return std::pair{settings.get(connection, QStringLiteral("locale")),
                                 settings.get(connection, QStringLiteral("themeMode"))};
            });
        AppLogger::info(QStringLiteral("Settings read: locale %1, theme %2")
                            .arg(locale.value_or(QStringLiteral("(system)")),
                                 themeMode.value_or(QStringLiteral("(system)"))));
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Opening the database failed: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brixo"));
    QGuiApplication::setOrganizationName(QStringLiteral("brixo"));

    AppDatabase database(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    // Queued, so the window is shown before the database work starts on its worker.
    QTimer::singleShot(0, &app, [&database] { loadAppearanceSettings(database); });
    const int exitCode = QGuiApplication::exec();
    database.close();
    return exitCode;
}
