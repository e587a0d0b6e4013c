/*
 * Gives the migration tests their tools: opening the database as the app does, capturing log
 * records, damaging files, and reading a file's contents and schema. The query helpers build on
 * each other, with text and rowCount going through texts and integer, and they work on a
 * connection the caller owns. The schema helpers come in pairs, one reading the actual file and
 * one giving the expected list, both in the same order so that a test can compare them directly.
 */
#include "migration_test_support.h"

#include "data/app_database/app_database.h"
#include "data/migrations/sql_values.h"
#include "data/tables/schema_tables.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <stdexcept>

namespace brixo::testing {

namespace {

// A string_view need not end in a null byte, so the length is passed along.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

void openAppDatabase(const QString& directory) {
    AppDatabase database(directory);
    // The callback does nothing; running it synchronously puts the database to use before it is
    // closed.
    database.database().runSync([](Connection&) {});
    database.close();
}

LogCapture::LogCapture() {
    // The sink holds a pointer to this object, which is why the destructor has to remove it.
    // Records may arrive from several threads, hence the lock.
    AppLogger::setSink([this](const LogRecord& record) {
        const std::lock_guard lock(m_mutex);
        m_records.push_back(record);
    });
}

LogCapture::~LogCapture() {
    // This leaves an empty sink and does not put back an earlier one, so captures should not be
    // nested.
    AppLogger::setSink({});
}

// The level must match exactly. An empty part is contained in every message, so the default
// returns all messages of that level in order of arrival.
QStringList LogCapture::messages(LogLevel level, const QString& part) const {
    const std::lock_guard lock(m_mutex);
    QStringList found;
    for (const LogRecord& record : m_records) {
        if (record.level == level && record.message.contains(part))
            found << record.message;
    }
    return found;
}

QByteArray fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void damageTable(const QString& directory, const QString& table) {
    // SQLite is asked for the page's position first, and that connection goes out of scope before
    // the bytes are overwritten.
    qint64 rootPage = 0;
    qint64 pageSize = 0;
    {
        auto db = openFile(directory);
        rootPage = integer(*db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table});
        pageSize = integer(*db, QStringLiteral("PRAGMA page_size"));
    }
    QFile file(QDir(directory).filePath(QLatin1String(AppDatabase::fileName)));
    // Pages count from 1, so root page 5 with 4096-byte pages starts at 16384, and the two-byte
    // cell count lies 3 bytes in, at 16387. Writing ff ff claims 65535 cells. The lower bound
    // rejects -1 for a missing table, 0 for one without a page of its own, and page 1, which holds
    // the file header and the schema.
    if (rootPage < 2 || !file.open(QIODevice::ReadWrite) || !file.seek((rootPage - 1) * pageSize + 3) ||
        file.write("\xff\xff", 2) != 2)
        throw std::runtime_error("the table could not be damaged");
}

void cutFile(const QString& path, qint64 bytes) {
    QFile file(path);
    if (!file.resize(file.size() - bytes))
        throw std::runtime_error("the file could not be cut");
}

std::unique_ptr<Connection> openFile(const QString& directory) {
    return Connection::open(QDir(directory).filePath(QLatin1String(AppDatabase::fileName)));
}

QStringList texts(Connection& connection, const QString& sql, const std::vector<SqlValue>& args) {
    QStringList values;
    for (const auto& row : connection.select(sql, args))
        values << sqlText(row.value(0));
    return values;
}

QString text(Connection& connection, const QString& sql, const std::vector<SqlValue>& args) {
    const QStringList values = texts(connection, sql, args);
    return values.isEmpty() ? QString() : values.front();
}

// No row gives -1, which a COUNT can't return, so a missing row differs from a zero.
qint64 integer(Connection& connection, const QString& sql, const std::vector<SqlValue>& args) {
    const auto rows = connection.select(sql, args);
    return rows.empty() ? -1 : sqlInteger(rows.front().value(0));
}

qint64 rowCount(Connection& connection, const QString& table) {
    // A table name can't be bound as an argument, so it is quoted into the text and must not
    // contain a double quote itself.
    return integer(connection, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
}

QStringList userTableNames(Connection& connection) {
    // Sorting by rowid keeps the order in which the schema lists the tables. The filter drops
    // SQLite's own ones, such as sqlite_sequence for AUTOINCREMENT.
    return texts(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
}

QStringList declaredTableNames() {
    QStringList names;
    for (const TableInfo* table : allTables())
        names << fromView(table->sqlName);
    return names;
}

QStringList namedIndexes(Connection& connection) {
    // SQLite names the indexes behind UNIQUE and PRIMARY KEY itself; only those created by name
    // are wanted.
    return texts(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                            "AND name NOT LIKE 'sqlite_autoindex_%' ORDER BY name"));
}

QStringList columnShapes(Connection& connection, const QString& table) {
    QStringList shapes;
    for (const auto& row : connection.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) {
        shapes << QStringLiteral("%1 %2 %3")
                      .arg(sqlText(row.value(u"name")), sqlText(row.value(u"type")),
                           sqlInteger(row.value(u"notnull")) ? QStringLiteral("NOT NULL")
                                                             : QStringLiteral("NULL"));
    }
    // ALTER TABLE adds columns at the end, so an upgraded table may order them differently from a
    // fresh one. Sorting keeps that from counting as a difference.
    shapes.sort();
    return shapes;
}

QStringList expectedSchemaLines() {
    QFile file(qEnvironmentVariable("BRIXO_EXPECTED_SCHEMA"));
    // The error is returned as a line, so a failed comparison shows which path was tried.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("cannot read ") + file.fileName()};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines << line;
    }
    return lines;
}

QStringList expectedColumnShapes(const QString& table) {
    QStringList shapes;
    bool inTable = false;
    for (const QString& line : expectedSchemaLines()) {
        // A line without indentation opens a new section, and only "table" plus the exact name
        // switches collecting on. The prefix "  column " is 9 characters, so "  column total REAL
        // NOT NULL DEFAULT 0.0" is cut to its first four words, "total REAL NOT NULL"; a nullable
        // column keeps three. This relies on types of a single word.
        if (!line.startsWith(QLatin1Char(' ')))
            inTable = line == QStringLiteral("table ") + table;
        else if (inTable && line.startsWith(QStringLiteral("  column ")))
            shapes << line.mid(9).section(QLatin1Char(' '), 0,
                                          line.contains(QStringLiteral(" NOT NULL")) ? 3 : 2);
    }
    shapes.sort();
    return shapes;
}

QStringList expectedNamedIndexes() {
    QStringList names{
        QStringLiteral("idx_sales_created_at"),
        QStringLiteral("idx_sales_currency_id"),
        QStringLiteral("idx_sales_payment_method"),
        QStringLiteral("idx_sales_working_turn_id"),
        QStringLiteral("idx_sale_items_sale_id"),
        QStringLiteral("idx_sales_day_method"),
        QStringLiteral("idx_purchase_items_purchase_id"),
        QStringLiteral("idx_working_turns_opened_by_user_id"),
        QStringLiteral("idx_comandas_area_id"),
        QStringLiteral("idx_comandas_area_priority"),
        QStringLiteral("idx_comandas_area_shown"),
        QStringLiteral("idx_comandas_working_turn_id"),
        QStringLiteral("idx_comandas_pre_sale_id"),
        QStringLiteral("idx_audit_logs_created_at"),
        QStringLiteral("idx_audit_logs_user_id"),
        QStringLiteral("idx_audit_logs_user_created_at"),
        QStringLiteral("idx_cart_items_cart_instance_id"),
        QStringLiteral("idx_products_area_id"),
        QStringLiteral("idx_products_listed"),
        QStringLiteral("idx_products_category_id"),
        QStringLiteral("idx_cart_items_instance_product"),
        QStringLiteral("idx_comanda_items_comanda_product"),
    };
    // Sorted to match namedIndexes, so new entries can go anywhere in the list.
    names.sort();
    return names;
}

} // namespace brixo::testing
