/*
 * Gives each frequency its stored name and offers two ways back from text: one reports an unknown
 * name, the other replaces it with a default.
 */
#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

enum class FixedExpenseFrequency { daily, weekly, monthly, annual };

template <> struct EnumNames<FixedExpenseFrequency> {
    static constexpr std::string_view typeName = "FixedExpenseFrequency";
    static constexpr std::array<std::string_view, 4> names{"daily", "weekly", "monthly", "annual"};
};
static_assert(EnumNames<FixedExpenseFrequency>::names.size() ==
              static_cast<std::size_t>(FixedExpenseFrequency::annual) + 1);

// For callers that must tell an unknown name from a real monthly.
[[nodiscard]] inline std::optional<FixedExpenseFrequency> fixedExpenseFrequencyFromName(QStringView name) {
    return enumFromName<FixedExpenseFrequency>(name);
}

// Unknown stored frequencies read as monthly.
[[nodiscard]] inline FixedExpenseFrequency fixedExpenseFrequencyFromDbValue(QStringView text) {
    // A text such as "yearly" is no stored name, the value being called annual, so it reads as
    // monthly.
    return enumFromName<FixedExpenseFrequency>(text).value_or(FixedExpenseFrequency::monthly);
}

} // namespace brixo
