/*
 * Prepares a database with one administrator, runs the demo generator on it and turns stored rows
 * into text that tests can compare. A call to generate() passes through failedGeneration(), which
 * builds a new generator from the fixture's present members, and failureOf(), which waits for the
 * run and turns an AppException into text. Tests therefore set the config, clock, history steps
 * and server before that call. Afterwards rows(), text() and comparableDump() read the result,
 * with cellText() as their common notation.
 */
#include "demo_run_fixture.h"

#include "core/exceptions/app_exception.h"
#include "data/converters/date_time_converter.h"
#include "data/database/wait_for_task.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace brixo::test {

// Blobs show only their size, so two different blobs of equal length read the same;
// comparableDump() hashes them instead.
QString cellText(const SqlValue& value) {
    if (std::holds_alternative<std::monostate>(value))
        return QStringLiteral("null");
    if (const auto* blob = std::get_if<QByteArray>(&value))
        return QStringLiteral("blob:%1").arg(blob->size());
    if (const auto* whole = std::get_if<qint64>(&value))
        return QString::number(*whole);
    // This format drops trailing zeros, so a real 1.0 reads "1", just like a whole number.
    if (const auto* real = std::get_if<double>(&value))
        return QString::number(*real, 'g', 15);
    return std::get<QString>(value);
}

void addDemoAdministrator(DaoTestDatabase& db) {
    db.execute("INSERT INTO users (id, name, password, role, created_at) VALUES ('admin', 'Ana Admin', "
               "'stored', 'admin', ?)",
               {dateTimeToSeconds(localTime("2026-01-10 08:00"))});
    db.execute("INSERT INTO permissions (id, user_id, module) VALUES ('p1', 'admin', 'settings'), "
               "('p2', 'admin', 'dashboard')");
    // The area and its link are there to be wiped: tests check that the administrator has no link
    // after a run.
    db.addArea("old-area", "Terrace");
    db.execute("INSERT INTO user_areas (id, user_id, area_id) VALUES ('ua1', 'admin', 'old-area')");
}

DemoRunFixture::DemoRunFixture() {
    addDemoAdministrator(db);
}

// The initialiser of config calls this while the fixture is still being built, so it must not read
// any member.
DemoDataConfig DemoRunFixture::photosOff() const {
    return photosOffConfig();
}

DemoDataConfig photosOffConfig() {
    DemoDataConfig off;
    off.staffPassword = QStringLiteral("4321");
    off.downloadPhotos = false;
    const QUrl nowhere(QStringLiteral("http://127.0.0.1:9"));
    off.endpoints = {nowhere, nowhere, nowhere, nowhere};
    return off;
}

// A failed ASSERT leaves only this function; the calling test goes on with its next line.
void DemoRunFixture::generate() {
    const QString failure = failedGeneration();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// The clock is passed as a lambda that reads the member at each call, so a test may move it
// between runs.
QString DemoRunFixture::failedGeneration() {
    generator =
        std::make_unique<MockDataGenerator>(db.app(), server, config, avatars.path(), [this] { return now; });
    generator->setHistorySteps(history);
    return failureOf(*generator);
}

// Only AppException becomes text; any other exception passes on to the caller.
QString failureOf(MockDataGenerator& generator) {
    try {
        waitForTask(generator.generateMockData());
    } catch (const AppException& error) {
        return error.toString();
    }
    return {};
}

QStringList DemoRunFixture::rows(const QString& sql, const std::vector<SqlValue>& args) {
    return db.run([&](Connection& connection) {
        QStringList lines;
        for (const SqlRow& row : connection.select(sql, args)) {
            QStringList cells;
            for (int i = 0; i < row.size(); ++i) {
                cells << row.columnName(i) + u'=' + cellText(row.value(i));
            }
            lines << cells.join(u'|');
        }
        return lines;
    });
}

QString DemoRunFixture::text(const QString& sql, const std::vector<SqlValue>& args) {
    return cellText(db.scalar(sql, args));
}

QStringList comparableDump(DaoTestDatabase& db) {
    return db.run([](Connection& connection) {
        QStringList lines;
        // One map serves all tables, so an id gets the same number in its own row and wherever
        // another table refers to it.
        QHash<QString, QString> ids;
        const QRegularExpression uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
        // The numbering follows the reading order, so tables and rows need a fixed one. SQLite's
        // own tables are left out.
        for (const SqlRow& table : connection.select(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                 "ORDER BY name")) {
            const QString name = dao::textValue(table.value(0));
            for (const SqlRow& row : connection.select("SELECT * FROM \"" + name + "\" ORDER BY rowid")) {
                QStringList cells{name};
                for (int i = 0; i < row.size(); ++i) {
                    const QString& column = row.columnName(i);
                    // Only expense_categories loses its created_at; in other tables that column is
                    // compared.
                    if (column == "updated_at" || column == "password" ||
                        (name == "expense_categories" && column == "created_at"))
                        continue;
                    const auto* blob = std::get_if<QByteArray>(&row.value(i));
                    QString cell =
                        blob ? QString::fromLatin1(
                                   QCryptographicHash::hash(*blob, QCryptographicHash::Sha1).toHex())
                             : cellText(row.value(i));
                    // The pattern is not anchored, so an id inside a longer text is replaced too,
                    // while hand-written ids such as "admin" stay.
                    QRegularExpressionMatchIterator found = uuid.globalMatch(cell);
                    while (found.hasNext()) {
                        const QString id = found.next().captured(0);
                        if (!ids.contains(id))
                            ids.insert(id, "#" + QString::number(ids.size()));
                        cell.replace(id, ids.value(id));
                    }
                    cells << column + "=" + cell;
                }
                lines << cells.join(u'|');
            }
        }
        return lines;
    });
}

QDateTime localTime(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

QDateTime DemoRunFixture::local(const char* text) {
    return localTime(text);
}

QDateTime DemoRunFixture::fromSeconds(const SqlValue& value) {
    return dateTimeFromSeconds(dao::integerValue(value));
}

} // namespace brixo::test
