/*
 * Gives each status of a comanda its stored name and finds the status again from that name, or
 * none.
 */
#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

// The button captions lead from pendiente over enPreparacion and listo to entregado; bloqueado and
// cancelado stand outside that chain.
enum class ComandaStatus { bloqueado, pendiente, enPreparacion, listo, entregado, cancelado };

template <> struct EnumNames<ComandaStatus> {
    static constexpr std::string_view typeName = "ComandaStatus";
    static constexpr std::array<std::string_view, 6> names{"bloqueado", "pendiente", "enPreparacion",
                                                           "listo",     "entregado", "cancelado"};
};
static_assert(EnumNames<ComandaStatus>::names.size() ==
              static_cast<std::size_t>(ComandaStatus::cancelado) + 1);

[[nodiscard]] inline std::optional<ComandaStatus> comandaStatusFromName(QStringView name) {
    return enumFromName<ComandaStatus>(name);
}

} // namespace brixo
