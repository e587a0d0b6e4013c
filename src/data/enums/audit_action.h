/*
 * Ties each audit action to its stored text by position, and finds the action again from that
 * text, or none when no name matches.
 */
#pragma once

#include "data/enums/stored_enum.h"

namespace brixo {

enum class AuditAction {
    create,
    update,
    delete_,
    login,
    logout,
    sale,
    return_,
    purchase,
    stockAdjustment,
    settingsChange,
    openWorkingTurn,
    closeWorkingTurn,
    comandaCreate,
    comandaUpdate,
    comandaCancel,
    preSaleCreate,
    preSalePay,
    preSaleCancel,
    assignAreas,
    cartAction,
    exportData,
    printTicket
};

template <> struct EnumNames<AuditAction> {
    static constexpr std::string_view typeName = "AuditAction";
    // In the order of the enumerators. The text for delete_ drops the underscore, the one for
    // return_ keeps it.
    static constexpr std::array<std::string_view, 22> names{
        "create",          "update",         "delete",          "login",
        "logout",          "sale",           "return_",         "purchase",
        "stockAdjustment", "settingsChange", "openWorkingTurn", "closeWorkingTurn",
        "comandaCreate",   "comandaUpdate",  "comandaCancel",   "preSaleCreate",
        "preSalePay",      "preSaleCancel",  "assignAreas",     "cartAction",
        "exportData",      "printTicket"};
};
// printTicket is 21, so 22 names are expected. A value added after it must take its place here, or
// the check still measures the old end.
static_assert(EnumNames<AuditAction>::names.size() == static_cast<std::size_t>(AuditAction::printTicket) + 1);

[[nodiscard]] inline std::optional<AuditAction> auditActionFromName(QStringView name) {
    return enumFromName<AuditAction>(name);
}

} // namespace brixo
