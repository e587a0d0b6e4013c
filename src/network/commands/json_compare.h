#pragma once

#include "data/records/json_value.h"

#include <cstddef>
#include <optional>

namespace brixo {

// Deep comparison and hash of JSON values in which the key order of objects does not count.
[[nodiscard]] bool sameJson(const std::optional<Json>& a, const std::optional<Json>& b);
// Maps with the same keys in any order, lists element by element, numbers by value (5 equals 5.0).
[[nodiscard]] bool sameJson(const Json& a, const Json& b);
[[nodiscard]] std::size_t hashJson(const std::optional<Json>& value);
// The compact text of a value, "null" when absent.
[[nodiscard]] QString jsonText(const std::optional<Json>& value);

} // namespace brixo
