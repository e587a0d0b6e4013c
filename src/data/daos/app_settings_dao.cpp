#include "data/daos/app_settings_dao.h"

#include "data/database/connection.h"

#include <QByteArray>
#include <QHash>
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

// Each run takes a value's bytes and decodes only those that changed since the watch's last run: a business
// logo runs to 680 KB of Base64, and a write of any other key would otherwise decode it again.
WatchQuery<QMap<QString, QString>> AppSettingsDao::watchAll() const {
    struct Read {
        QByteArray stored;
        QString text;
    };
    // Only the watch's own runs use it, one at a time on the worker.
    auto last = std::make_shared<QHash<QString, Read>>();
    return [last](Connection& connection) {
        QHash<QString, Read> next;
        QMap<QString, QString> settings;
        // A value that is no text reads as empty, as in getAll.
        for (const SqlRow& row : connection.select(QStringLiteral(
                 "SELECT key, CASE WHEN typeof(value) = 'text' THEN CAST(value AS BLOB) END FROM app_settings"))) {
            const QString key = dao::textValue(row.value(0));
            Read read;
            if (const auto* bytes = std::get_if<QByteArray>(&row.value(1))) {
                const auto known = last->constFind(key);
                read = known != last->cend() && known->stored == *bytes ? *known
                                                                        : Read{*bytes, QString::fromUtf8(*bytes)};
            }
            settings.insert(key, read.text);
            next.insert(key, std::move(read));
        }
        *last = std::move(next);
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
