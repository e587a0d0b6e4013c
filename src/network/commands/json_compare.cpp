#include "network/commands/json_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace brixo {

namespace {

// nlohmann::json keeps its objects sorted by key, so equal maps compare and hash equal in any order. Numbers
// compare by value whatever their kind (5, 5u and 5.0 are equal) but hash by kind, so every whole number is
// hashed as a signed integer.
nlohmann::json normalized(nlohmann::json value) {
    if (value.is_structured()) {
        for (nlohmann::json& element : value)
            element = normalized(std::move(element));
    } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::uint64_t(INT64_MAX)) {
        value = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::trunc(number) == number && std::fabs(number) < 9.2e18)
            value = static_cast<std::int64_t>(number);
    }
    return value;
}

nlohmann::json sorted(const Json& value) {
    return nlohmann::json(value);
}

} // namespace

bool sameJson(const Json& a, const Json& b) {
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !sameJson(it.value(), *other))
                return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array())
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](const Json& x, const Json& y) { return sameJson(x, y); });
    if (a.is_structured() || b.is_structured())
        return false;
    // Scalars compare by value; numbers of different kinds compare as numbers.
    return a == b;
}

bool sameJson(const std::optional<Json>& a, const std::optional<Json>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    return sameJson(*a, *b);
}

std::size_t hashJson(const std::optional<Json>& value) {
    return value ? std::hash<nlohmann::json>{}(normalized(sorted(*value))) : 0;
}

QString jsonText(const std::optional<Json>& value) {
    return value ? QString::fromStdString(value->dump()) : QStringLiteral("null");
}

} // namespace brixo
