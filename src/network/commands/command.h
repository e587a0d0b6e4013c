#pragma once

#include "data/records/json_value.h"
#include "network/commands/command_types.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

// A write request for the server's executor: create, update or delete one row, or run a named action.
// Immutable; results are matched to it by its id.
class Command {
public:
    Command(QString id, CommandType type, QString entityType, std::optional<QString> entityId,
            std::optional<Json> data, std::optional<QString> customAction, QDateTime timestamp);

    // Each gives a new "cmd_" + UUID id and the current time. The new row's id travels in data "id".
    [[nodiscard]] static Command create(QString entityType, Json data);
    [[nodiscard]] static Command update(QString entityType, QString entityId, Json data);
    [[nodiscard]] static Command delete_(QString entityType, QString entityId);
    [[nodiscard]] static Command custom(QString customAction, QString entityType,
                                        std::optional<QString> entityId = std::nullopt,
                                        std::optional<Json> data = std::nullopt);

    // Fails with RecordReadError on a missing required key, a value of the wrong kind, a type name that is
    // not matched exactly or an unreadable timestamp.
    [[nodiscard]] static Command fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QString toString() const;

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] CommandType type() const { return m_type; }
    [[nodiscard]] const QString& entityType() const { return m_entityType; }
    [[nodiscard]] const std::optional<QString>& entityId() const { return m_entityId; }
    [[nodiscard]] const std::optional<Json>& data() const { return m_data; }
    [[nodiscard]] const std::optional<QString>& customAction() const { return m_customAction; }
    [[nodiscard]] const QDateTime& timestamp() const { return m_timestamp; }

    // Data maps compare deeply, without regard to key order.
    friend bool operator==(const Command& a, const Command& b);

private:
    QString m_id;
    CommandType m_type;
    QString m_entityType;
    std::optional<QString> m_entityId;
    std::optional<Json> m_data;
    std::optional<QString> m_customAction;
    QDateTime m_timestamp;
};
[[nodiscard]] size_t qHash(const Command& value, size_t seed = 0);

// "cmd_" followed by a new UUID version 4.
[[nodiscard]] QString generateCommandId();

} // namespace brixo
