#pragma once

#include "data/daos/dao_support.h"

#include <QMap>
#include <QString>
#include <optional>

namespace brixo {

class Connection;

// Key-to-text settings of the installation (table app_settings). Runs on the database worker.
class AppSettingsDao {
public:
    [[nodiscard]] std::optional<QString> get(Connection& connection, const QString& key) const;
    [[nodiscard]] QMap<QString, QString> getAll(Connection& connection) const;
    [[nodiscard]] WatchQuery<QMap<QString, QString>> watchAll() const;
    // Inserts the setting, or replaces the value of an existing key; the update time is now.
    void set(Connection& connection, const QString& key, const QString& value) const;
    // Nothing happens when the key is absent.
    void remove(Connection& connection, const QString& key) const;
    // Empty when the setting is absent; true exactly when it holds "true".
    [[nodiscard]] std::optional<bool> getBool(Connection& connection, const QString& key) const;
    void setBool(Connection& connection, const QString& key, bool value) const;
};

} // namespace brixo
