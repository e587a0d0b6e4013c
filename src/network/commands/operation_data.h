#pragma once

#include "data/enums/brixo_modules.h"
#include "data/enums/stored_enum.h"
#include "data/records/json_value.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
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
    // Must be ISO-8601 text when present: an integer or an unreadable text fails.
    [[nodiscard]] std::optional<QDateTime> strictDate(std::string_view key) const;
    // A list of base64 texts, each decoded; null reads as none, an element that is not valid base64 fails.
    [[nodiscard]] std::optional<QList<QByteArray>> images(std::string_view key) const;
    // The module names of a list, in its order; elements that name no module are dropped.
    [[nodiscard]] std::vector<BrixoModules> modules(std::string_view key) const;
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

    // Fails the operation the way a wrong value does, naming the key.
    [[noreturn]] void fail(std::string_view key, const char* problem) const;

private:
    [[nodiscard]] const Json* find(std::string_view key) const;

    const Json& m_data;
};

} // namespace brixo
