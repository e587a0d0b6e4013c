/*
 * Ties six reasons for a loss to the names they are stored under. One lookup reports an unknown
 * name as nullopt, the other settles for other.
 */
#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

enum class MermaReason { damaged, expired, theft, spoilage, measurement, other };

template <> struct EnumNames<MermaReason> {
    static constexpr std::string_view typeName = "MermaReason";
    // Linked by position: theft has value 2, so its name must stay third.
    static constexpr std::array<std::string_view, 6> names{"damaged",  "expired",     "theft",
                                                           "spoilage", "measurement", "other"};
};
static_assert(EnumNames<MermaReason>::names.size() == static_cast<std::size_t>(MermaReason::other) + 1);

[[nodiscard]] inline std::optional<MermaReason> mermaReasonFromName(QStringView name) {
    return enumFromName<MermaReason>(name);
}

// Unknown stored reasons read as other.
[[nodiscard]] inline MermaReason mermaReasonFromDbValue(QStringView text) {
    return enumFromName<MermaReason>(text).value_or(MermaReason::other);
}

} // namespace brixo
