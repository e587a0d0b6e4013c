#include "network/commands/json_compare.h"

#include <nlohmann/json.hpp>

namespace brixo {

namespace {

// nlohmann::json keeps its objects sorted by key, so equal maps compare and hash equal in any order.
nlohmann::json sorted(const Json& value) {
    return nlohmann::json(value);
}

} // namespace

bool sameJson(const std::optional<Json>& a, const std::optional<Json>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    return sorted(*a) == sorted(*b);
}

std::size_t hashJson(const std::optional<Json>& value) {
    return value ? std::hash<nlohmann::json>{}(sorted(*value)) : 0;
}

QString jsonText(const std::optional<Json>& value) {
    return value ? QString::fromStdString(value->dump()) : QStringLiteral("null");
}

} // namespace brixo
