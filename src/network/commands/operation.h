#pragma once

#include "data/records/json_value.h"
#include "network/commands/command_types.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

// One row-level change of one entity. Immutable; version is always 1, priority 0, no origin client.
class Operation {
public:
    Operation(QString id, OperationType type, QString entityType, QString entityId, std::optional<Json> data,
              QDateTime timestamp);

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QString toString() const;

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] OperationType type() const { return m_type; }
    [[nodiscard]] const QString& entityType() const { return m_entityType; }
    [[nodiscard]] const QString& entityId() const { return m_entityId; }
    [[nodiscard]] const std::optional<Json>& data() const { return m_data; }
    [[nodiscard]] int version() const { return 1; }
    [[nodiscard]] const QDateTime& timestamp() const { return m_timestamp; }
    [[nodiscard]] std::optional<QString> originClientId() const { return std::nullopt; }
    [[nodiscard]] int priority() const { return 0; }

    friend bool operator==(const Operation& a, const Operation& b);

private:
    QString m_id;
    OperationType m_type;
    QString m_entityType;
    QString m_entityId;
    std::optional<Json> m_data;
    QDateTime m_timestamp;
};
[[nodiscard]] size_t qHash(const Operation& value, size_t seed = 0);

// The epoch time in milliseconds, "_" and a process-wide counter: unique within this process only.
[[nodiscard]] QString generateOperationId();
// "srv_" and the epoch time in microseconds: the id of the server's canonical operations.
[[nodiscard]] QString generateCanonicalOperationId();

} // namespace brixo
