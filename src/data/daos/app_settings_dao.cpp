#include "data/daos/app_settings_dao.h"

#include "data/database/connection.h"

#include <QDateTime>

namespace brixo {

std::optional<QString> AppSettingsDao::get(Connection& connection, const QString& key) const {
    const auto rows =
        connection.select(QStringLiteral("SELECT value FROM app_settings WHERE key = ?"), {key});
    if (rows.empty())
        return std::nullopt;
    const SqlValue value = rows.front().value(u"value");
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    return QString();
}

void AppSettingsDao::set(Connection& connection, const QString& key, const QString& value) const {
    connection.execute(QStringLiteral("INSERT INTO app_settings (key, value, updated_at) VALUES (?, ?, ?) "
                                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value, "
                                      "updated_at = excluded.updated_at"),
                       {key, value, QDateTime::currentSecsSinceEpoch()});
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
