#pragma once

#include "data/enums/stored_enum.h"
#include "data/records/json_value.h"
#include "network/commands/command_result.h"
#include "network/remote/remote_queries.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace brixo::remote {

// The reading rules of report and counting rows. A value of another kind fails the read (RecordReadError).
// real: a number, absent or null 0.
[[nodiscard]] double real(const Json& row, const char* key);
// The same rule for a value on its own, named in the failure.
[[nodiscard]] double realValue(const Json& value, const QString& name);
// whole: an integer, absent or null 0; a real such as 3.0 fails.
[[nodiscard]] qint64 whole(const Json& row, const char* key);
// text: absent or null gives the fallback.
[[nodiscard]] QString text(const Json& row, const char* key, const QString& fallback = {});
// date: ISO-8601 text, required.
[[nodiscard]] QDateTime date(const Json& row, const char* key);
// A required nested object.
[[nodiscard]] const Json& object(const Json& row, const char* key);
// A nested list: absent or null is empty, anything else but a list fails.
[[nodiscard]] Json list(const Json& row, const char* key);
// A one-record report reads its first row; without one every number is 0 and every map empty.
[[nodiscard]] Json firstOrEmpty(const QueryRows& rows);

// Every row read with `read`, in the server's order.
template <class Read> [[nodiscard]] auto readRows(const QueryRows& rows, Read read) {
    std::vector<std::invoke_result_t<Read&, const Json&>> records;
    records.reserve(rows.size());
    for (const Json& row : rows)
        records.push_back(read(row));
    return records;
}

// The params of a query: dates as local ISO-8601 text with milliseconds, enumerations by name; each
// optional filter only when given.
class Params {
public:
    Params& put(const char* key, Json value);
    Params& put(const char* key, const QString& value);
    Params& put(const char* key, const QStringList& values);
    // Null when absent, but always present.
    Params& put(const char* key, const std::optional<QString>& value);
    Params& filter(const char* key, const std::optional<QString>& value);
    Params& filter(const char* key, const std::optional<QDateTime>& value);
    Params& filter(const char* key, const std::optional<bool>& value);
    template <StoredEnum E> Params& filter(const char* key, const std::optional<E>& value) {
        return value ? put(key, toName(*value)) : *this;
    }
    Params& range(const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate);
    [[nodiscard]] Json json() const { return m_json; }
    operator std::optional<Json>() const { return m_json; }

private:
    Json m_json = Json::object();
};

// Strict: the result's message, or "El servidor rechazó el comando", unless it reports success.
void requireAccepted(const CommandResult& result);
// Strict with its own text: the result's message, or the fallback.
void requireAccepted(const CommandResult& result, const QString& fallback);
// Strict with its own text: the result entity id, else the result's message or the fallback.
[[nodiscard]] QString requireEntityId(const CommandResult& result, const QString& fallback);
// Lenient: the result entity id, or the empty text.
[[nodiscard]] QString entityIdOrEmpty(const CommandResult& result);

} // namespace brixo::remote
