/*
 * Exports the tables of the current schema that exist in the file to one JSON document.
 * LegacyBackup::write reads them through the connection, turns each row into a JSON object and
 * streams the text into a temporary file, which gets its final name only once it is complete. The
 * brackets and commas between tables and rows are written by hand, so their order in write() is
 * what keeps the document valid.
 */
#include "data/migrations/legacy_backup.h"

#include "core/logging/app_logger.h"
#include "data/database/connection.h"
#include "data/migrations/sql_values.h"
#include "data/tables/schema_tables.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <nlohmann/json.hpp>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace brixo {

namespace {

using Json = nlohmann::ordered_json;

// Picks the JSON form by the type SQLite returned: NULL becomes null, bytes become Base64 text,
// and numbers stay numbers. In the output Base64 looks like any other string, so a reader must
// know which columns hold bytes.
Json jsonValue(const SqlValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, QString>)
                return v.toStdString();
            else if constexpr (std::is_same_v<T, QByteArray>)
                return v.toBase64().toStdString();
            else
                return v;
        },
        value);
}

// Byte values (images) become Base64 text; everything else passes unchanged.
Json jsonSafeRow(const SqlRow& row) {
    Json object = Json::object();
    for (int i = 0; i < row.size(); ++i)
        object[row.columnNames().at(i).toStdString()] = jsonValue(row.value(i));
    return object;
}

// The document is written row by row; nesting a dumped value keeps the two-space layout of the whole.
std::string nested(const Json& value, int depth) {
    // Line breaks inside strings are escaped by dump, so every '\n' met below is layout and can
    // take the indent. At depth 3 each line, the first included, moves right by six spaces.
    std::string text = value.dump(2);
    const std::string indent(std::size_t(depth) * 2, ' ');
    std::string out = indent;
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += indent;
    }
    return out;
}

// Owns the unfinished file. Until commit() succeeds the temporary file removes itself on
// destruction, so an exception at any point leaves nothing behind.
class BackupFile {
public:
    explicit BackupFile(const QString& directory)
        : m_file(QDir(directory).filePath(
              QStringLiteral("%1.XXXXXX.tmp").arg(QLatin1String(LegacyBackup::fileBaseName)))) {
        if (!m_file.open())
            fail(m_file.errorString());
    }

    void write(const std::string& text) {
        if (m_file.write(text.data(), qint64(text.size())) != qint64(text.size()))
            fail(m_file.errorString());
    }

    void commit(const QString& path) {
        // flush hands Qt's buffer to the system and fsync pushes it to the disk. Both come before
        // the rename, so the final name never stands for data still waiting to be written, which
        // matters because the tables are dropped afterwards.
        if (!m_file.flush())
            fail(m_file.errorString());
#ifdef Q_OS_UNIX
        if (::fsync(m_file.handle()) != 0)
            fail(QStringLiteral("fsync failed"));
#endif
        // It holds the users' password hashes.
        m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_file.close();
        if (!m_file.rename(path)) // never replaces an existing file
            fail(m_file.errorString());
        // Comes last on purpose: switched off earlier, a failed rename would leave the temporary
        // file lying around.
        m_file.setAutoRemove(false);
    }

private:
    [[noreturn]] static void fail(const QString& why) {
        throw std::runtime_error(why.toStdString());
    }

    QTemporaryFile m_file;
};

} // namespace

LegacyBackup::LegacyBackup(Connection& connection, QString directory)
    : m_connection(connection)
    , m_directory(std::move(directory)) {}

// Tries the plain name first, then .1.json, .2.json and so on until one is not taken.
QString LegacyBackup::freePath() const {
    const QDir dir(m_directory);
    const QString base = QLatin1String(fileBaseName);
    QString path = dir.filePath(base + QStringLiteral(".json"));
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1.%2.json").arg(base).arg(n));
    return path;
}

QString LegacyBackup::write() {
    try {
        BackupFile file(m_directory);
        const QString exportedAt = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        file.write("{\n  \"formatVersion\": 1,\n  \"exportedAt\": " + Json(exportedAt.toStdString()).dump() +
                   ",\n  \"tables\": {");
        // Tracks whether a table was written, not whether one was visited: missing tables are
        // skipped and must not leave a stray comma.
        bool firstTable = true;
        for (const TableInfo* table : allTables()) {
            const QString name = QString::fromUtf8(table->sqlName.data(), qsizetype(table->sqlName.size()));
            if (!m_connection.tableExists(name))
                continue;
            const auto rows =
                m_connection.select(QStringLiteral("SELECT * FROM %1").arg(quotedIdentifier(name)));
            file.write((firstTable ? "\n    " : ",\n    ") + Json(name.toStdString()).dump() + ": [");
            firstTable = false;
            bool firstRow = true;
            for (const auto& row : rows) {
                file.write((firstRow ? "\n" : ",\n") + nested(jsonSafeRow(row), 3));
                firstRow = false;
            }
            file.write(rows.empty() ? "]" : "\n    ]");
        }
        // With no table written the object closes at once as {}; otherwise the brace goes on its
        // own line.
        file.write(firstTable ? "}\n}\n" : "\n  }\n}\n");
        // The name is chosen after all the reading and writing. Should another file take it in the
        // meantime, the rename fails and so does the backup.
        const QString path = freePath();
        file.commit(path);
        AppLogger::info(QStringLiteral("Legacy pre-v24 backup written: ") + path);
        return path;
    } catch (const std::exception& error) {
        // By now the BackupFile is destroyed and its temporary file gone. Rethrowing is what stops
        // the caller from going on to the wipe.
        AppLogger::error(QStringLiteral("Legacy pre-v24 backup failed, nothing was wiped: ") +
                         QString::fromUtf8(error.what()));
        throw;
    }
}

} // namespace brixo
