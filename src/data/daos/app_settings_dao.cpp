#include "data/daos/app_settings_dao.h"

#include "data/database/connection.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace brixo {

std::optional<QString> AppSettingsDao::get(Connection& connection, const QString& key) const {
    const auto rows =
        connection.select(QStringLiteral("SELECT value FROM app_settings WHERE key = ?"), {key});
    if (rows.empty())
        return std::nullopt;
    return dao::textValue(rows.front().value(0));
}

QMap<QString, QString> AppSettingsDao::getAll(Connection& connection) const {
    QMap<QString, QString> settings;
    for (const SqlRow& row : connection.select(QStringLiteral("SELECT key, value FROM app_settings")))
        settings.insert(dao::textValue(row.value(0)), dao::textValue(row.value(1)));
    return settings;
}

namespace {

// The rowids of the texts read before and still holding, as the JSON array the watch's query takes.
QString keptRowIds(const QHash<qint64, QString>& texts, const std::optional<QSet<qint64>>& written) {
    QStringList ids;
    if (written) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            if (!written->contains(it.key()))
                ids.append(QString::number(it.key()));
        }
    }
    return u'[' + ids.join(u',') + u']';
}

} // namespace

// A business logo runs to 680 KB of Base64, and a write of any other key would otherwise read it, copy it
// and compare it again: each run reads the values only of the rows written since the watch's last run and
// keeps the text of the others.
WatchQuery<QMap<QString, QString>> AppSettingsDao::watchAll() const {
    struct Last {
        std::optional<Connection::WriteMark> mark;
        QHash<qint64, QString> texts; // by rowid
    };
    // The watches of one stream share it; they run one at a time on the worker.
    auto last = std::make_shared<Last>();
    return [last](Connection& connection) {
        const std::optional<Connection::WriteMark> mark = connection.writeMark();
        const QString kept = keptRowIds(
            last->texts, last->mark ? connection.rowsWrittenSince(*last->mark, QStringLiteral("app_settings"))
                                    : std::nullopt);
        last->mark.reset(); // a run that fails leaves nothing to trust
        QHash<qint64, QString> texts;
        QMap<QString, QString> settings;
        // A kept row comes without its value; a value that is no text reads as empty, as in getAll.
        for (const SqlRow& row : connection.select(
                 QStringLiteral(
                     "SELECT rowid, key, CASE WHEN rowid IN (SELECT value FROM json_each(?)) THEN NULL "
                     "WHEN typeof(value) = 'text' THEN value ELSE '' END FROM app_settings"),
                 {kept})) {
            const qint64 rowid = std::get<qint64>(row.value(0));
            const QString text = std::holds_alternative<std::monostate>(row.value(2))
                                     ? last->texts.value(rowid)
                                     : dao::textValue(row.value(2));
            settings.insert(dao::textValue(row.value(1)), text);
            texts.insert(rowid, text);
        }
        last->texts = std::move(texts);
        last->mark = mark;
        return settings;
    };
}

void AppSettingsDao::set(Connection& connection, const QString& key, const QString& value) const {
    connection.execute(QStringLiteral("INSERT INTO app_settings (key, value, updated_at) VALUES (?, ?, ?) "
                                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value, "
                                      "updated_at = excluded.updated_at"),
                       {key, value, dao::nowSeconds()});
}

void AppSettingsDao::remove(Connection& connection, const QString& key) const {
    connection.execute(QStringLiteral("DELETE FROM app_settings WHERE key = ?"), {key});
}

std::optional<bool> AppSettingsDao::getBool(Connection& connection, const QString& key) const {
    const auto text = get(connection, key);
    if (!text)
        return std::nullopt;
    return *text == u"true";
}

void AppSettingsDao::setBool(Connection& connection, const QString& key, bool value) const {
    set(connection, key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace brixo
