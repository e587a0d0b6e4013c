#pragma once

#include "data/records/json_value.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>

namespace brixo {

// Reads the fields of an operation's data for the appliers. A missing key and null read alike; a value of
// the wrong kind fails the command with a plain failure naming the key.
class OperationData {
public:
    explicit OperationData(const Json& data)
        : m_data(data) {}

    [[nodiscard]] bool has(std::string_view key) const;
    [[nodiscard]] QString requiredText(std::string_view key) const;
    [[nodiscard]] std::optional<QString> optionalText(std::string_view key) const;
    [[nodiscard]] double real(std::string_view key, double fallback) const;
    // Must be a JSON integer when present (2.0 fails).
    [[nodiscard]] std::optional<qint64> strictInteger(std::string_view key) const;
    [[nodiscard]] bool boolean(std::string_view key, bool fallback) const;
    // A date that is present but unreadable fails.
    [[nodiscard]] std::optional<QDateTime> date(std::string_view key) const;

private:
    [[nodiscard]] const Json* find(std::string_view key) const;
    [[noreturn]] void fail(std::string_view key, const char* problem) const;

    const Json& m_data;
};

} // namespace brixo
