#include "data/daos/app_settings_dao.h"

#include "data/database/connection.h"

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

WatchQuery<QMap<QString, QString>> AppSettingsDao::watchAll() const {
    return [dao = *this](Connection& connection) { return dao.getAll(connection); };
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
