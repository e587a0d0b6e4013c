#pragma once

#include "data/enums/stored_enum.h"

#include <optional>

namespace brixo {

enum class SendStrategy { notSent, immediate, afterProductReady };

template <> struct EnumNames<SendStrategy> {
    static constexpr std::string_view typeName = "SendStrategy";
    static constexpr std::array<std::string_view, 3> names{"notSent", "immediate", "afterProductReady"};
};
static_assert(EnumNames<SendStrategy>::names.size() ==
              static_cast<std::size_t>(SendStrategy::afterProductReady) + 1);

[[nodiscard]] inline std::optional<SendStrategy> sendStrategyFromName(QStringView name) {
    return enumFromName<SendStrategy>(name);
}

// The value named by the text; notSent for no text or a text that names no value.
[[nodiscard]] inline SendStrategy sendStrategyFromString(const std::optional<QString>& text) {
    return (text ? enumFromName<SendStrategy>(*text) : std::nullopt).value_or(SendStrategy::notSent);
}

} // namespace brixo
