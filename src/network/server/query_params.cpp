/*
 * Turns the JSON params of one live query into typed values. The readers look a param up through
 * value(), directly or by way of filter(), and a value of the wrong kind ends in the exception
 * that fail() throws. Absent and null give the reader's default: nullopt, an empty text or list,
 * or the caller's fallback.
 */
#include "network/server/query_params.h"

#include "network/commands/sync_date.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace brixo {

// Only the reference is kept, so the JSON must outlive this object.
QueryParams::QueryParams(const Json& params)
    : m_params(params) {}

const Json* QueryParams::value(const char* name) const {
    // Params that are no object, such as null or a list, hold no names, so each reader gives its
    // default.
    if (!m_params.is_object())
        return nullptr;
    const auto it = m_params.find(name);
    return it == m_params.end() || it->is_null() ? nullptr : &*it;
}

void QueryParams::fail(const char* name, const QString& problem) {
    throw std::invalid_argument(
        QStringLiteral("Invalid param %1: %2").arg(QLatin1String(name), problem).toStdString());
}

QString QueryParams::key(const char* name) const {
    return filter(name).value_or(QString());
}

std::optional<QString> QueryParams::filter(const char* name) const {
    const Json* found = value(name);
    if (!found)
        return std::nullopt;
    // An empty text passes as a value; only absent and null mean no filter.
    if (!found->is_string())
        fail(name, QStringLiteral("expected a text"));
    return QString::fromStdString(found->get<std::string>());
}

std::optional<QDateTime> QueryParams::date(const char* name) const {
    const std::optional<QString> text = filter(name);
    if (!text)
        return std::nullopt;
    std::optional<QDateTime> parsed = parseIsoDate(*text);
    if (!parsed)
        fail(name, QStringLiteral("\"%1\" is not an ISO-8601 date").arg(*text));
    return parsed;
}

std::optional<bool> QueryParams::flag(const char* name) const {
    const Json* found = value(name);
    if (!found)
        return std::nullopt;
    if (!found->is_boolean())
        fail(name, QStringLiteral("expected true or false"));
    return found->get<bool>();
}

int QueryParams::limit(int fallback) const {
    static constexpr const char* limitName = "limit";
    const Json* found = value(limitName);
    if (!found)
        return fallback;
    if (!found->is_number())
        fail(limitName, QStringLiteral("expected a number"));
    const double number = std::trunc(found->get<double>());
    // NaN would pass through the clamp unchanged, and converting it to int is undefined.
    if (std::isnan(number))
        fail(limitName, QStringLiteral("expected a number"));
    // Clamped while still a double, because converting an out-of-range value is undefined: 3e9
    // becomes 2147483647.
    return int(
        std::clamp(number, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

QStringList QueryParams::texts(const char* name) const {
    const Json* found = value(name);
    if (!found)
        return {};
    if (!found->is_array())
        fail(name, QStringLiteral("expected a list of texts"));
    QStringList list;
    for (const Json& element : *found) {
        // One element of another kind, null included, fails the whole list.
        if (!element.is_string())
            fail(name, QStringLiteral("expected a list of texts"));
        list.push_back(QString::fromStdString(element.get<std::string>()));
    }
    return list;
}

} // namespace brixo
