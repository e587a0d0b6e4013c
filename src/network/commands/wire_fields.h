#pragma once

#include "data/records/json_value.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>

namespace brixo {

// Reads the members of one wire object (a command or a result). A missing required member, a value of the
// wrong kind or an unreadable timestamp fails with RecordReadError naming the object and the key.
class WireFields {
public:
    WireFields(const Json& object, const char* name);

    [[nodiscard]] QString text(std::string_view key) const;
    [[nodiscard]] std::optional<QString> optionalText(std::string_view key) const;
    [[nodiscard]] bool boolean(std::string_view key) const;
    // A real is cut to its integer part.
    [[nodiscard]] std::optional<qint64> optionalInteger(std::string_view key) const;
    [[nodiscard]] std::optional<Json> optionalObject(std::string_view key) const;
    [[nodiscard]] QDateTime timestamp(std::string_view key) const;

    [[noreturn]] void fail(std::string_view key, const QString& problem) const;

private:
    [[nodiscard]] const Json& at(std::string_view key) const;

    const Json& m_object;
    const char* m_name;
};

[[nodiscard]] Json optionalTextJson(const std::optional<QString>& value);

} // namespace brixo
