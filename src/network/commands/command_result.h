#pragma once

#include "data/records/json_value.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

// The answer to one command. Immutable.
class CommandResult {
public:
    CommandResult(QString commandId, bool success, std::optional<qint64> seq,
                  std::optional<QString> resultEntityId, std::optional<Json> resultData,
                  std::optional<QString> errorMessage, QDateTime timestamp);

    // Both stamp the current time.
    [[nodiscard]] static CommandResult ok(QString commandId, std::optional<Json> resultData = std::nullopt,
                                          std::optional<QString> resultEntityId = std::nullopt,
                                          std::optional<qint64> seq = std::nullopt);
    [[nodiscard]] static CommandResult error(QString commandId, QString errorMessage);

    // Fails with RecordReadError as Command::fromJson does; a real "seq" is cut to its integer part.
    [[nodiscard]] static CommandResult fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QString toString() const;

    [[nodiscard]] const QString& commandId() const { return m_commandId; }
    [[nodiscard]] bool success() const { return m_success; }
    [[nodiscard]] const std::optional<qint64>& seq() const { return m_seq; }
    [[nodiscard]] const std::optional<QString>& resultEntityId() const { return m_resultEntityId; }
    [[nodiscard]] const std::optional<Json>& resultData() const { return m_resultData; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    [[nodiscard]] const QDateTime& timestamp() const { return m_timestamp; }

    friend bool operator==(const CommandResult& a, const CommandResult& b);

private:
    QString m_commandId;
    bool m_success;
    std::optional<qint64> m_seq;
    std::optional<QString> m_resultEntityId;
    std::optional<Json> m_resultData;
    std::optional<QString> m_errorMessage;
    QDateTime m_timestamp;
};
[[nodiscard]] size_t qHash(const CommandResult& value, size_t seed = 0);

// A write that a remote repository answers with a failure fails like a local one that throws: with the
// result's message.
void requireSuccess(const CommandResult& result);

} // namespace brixo
