#pragma once

#include "data/enums/stored_enum.h"
#include "data/records/json_value.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

namespace brixo {

// Reads the fields of an operation's data for the appliers. A missing key and null read alike; a value of
// the wrong kind fails the command with a plain failure naming the key.
class OperationData {
public:
    explicit OperationData(const Json& data)
        : m_data(data) {}

    [[nodiscard]] bool has(std::string_view key) const;
    // Whether the key is there at all, null included: for fields written only when sent.
    [[nodiscard]] bool containsKey(std::string_view key) const;
    // Whether the value is exactly JSON true; anything else reads as false without failing.
    [[nodiscard]] bool isTrue(std::string_view key) const;
    [[nodiscard]] QString requiredText(std::string_view key) const;
    [[nodiscard]] std::optional<QString> optionalText(std::string_view key) const;
    [[nodiscard]] double real(std::string_view key, double fallback) const;
    // Any JSON number, cut to its integer part.
    [[nodiscard]] qint64 integer(std::string_view key, qint64 fallback) const;
    // Must be a JSON integer when present (2.0 fails).
    [[nodiscard]] std::optional<qint64> strictInteger(std::string_view key) const;
    [[nodiscard]] bool boolean(std::string_view key, bool fallback) const;
    // A date that is present but unreadable fails.
    [[nodiscard]] std::optional<QDateTime> date(std::string_view key) const;
    // An unreadable date reads as missing.
    [[nodiscard]] std::optional<QDateTime> lenientDate(std::string_view key) const;
    // A list of texts; missing reads as empty, an element that is not a text fails.
    [[nodiscard]] std::vector<QString> textList(std::string_view key) const;
    // Must be one of the enumeration's names exactly when present.
    template <StoredEnum E> [[nodiscard]] std::optional<E> enumName(std::string_view key) const {
        const std::optional<QString> name = optionalText(key);
        if (!name)
            return std::nullopt;
        const std::optional<E> value = enumFromName<E>(*name);
        if (!value)
            fail(key, "is not a known name");
        return value;
    }

private:
    [[nodiscard]] const Json* find(std::string_view key) const;
    [[noreturn]] void fail(std::string_view key, const char* problem) const;

    const Json& m_data;
};

} // namespace brixo
