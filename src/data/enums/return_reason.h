#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

enum class ReturnReason { damaged, customerRequest, error, other };

template <> struct EnumNames<ReturnReason> {
    static constexpr std::string_view typeName = "ReturnReason";
    static constexpr std::array<std::string_view, 4> names{"damaged", "customerRequest", "error", "other"};
};
static_assert(EnumNames<ReturnReason>::names.size() == static_cast<std::size_t>(ReturnReason::other) + 1);

[[nodiscard]] inline std::optional<ReturnReason> returnReasonFromName(QStringView name) {
    return enumFromName<ReturnReason>(name);
}

// Unknown stored reasons read as other (callers pass "other" for a NULL group key).
[[nodiscard]] inline ReturnReason returnReasonFromDbValue(QStringView text) {
    return enumFromName<ReturnReason>(text).value_or(ReturnReason::other);
}

} // namespace brixo
