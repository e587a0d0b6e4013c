/*
 * Lists the kinds of entity that can be looked up by name and pairs each with its text. The lookup
 * walks the values, takes the stored name of each and compares it without regard to case, so the
 * enum and the table must change together. Callers choose how a miss comes back: one function
 * answers none, the other throws UnsupportedOperationError.
 */
#pragma once

#include "data/enums/stored_enum.h"

#include <optional>
#include <stdexcept>

namespace brixo {

// Values count from 0 without gaps, product being 0 and productIngredient 31, and each number
// stands for a place in the names below. Inserting a value in the middle shifts those after it, so
// its name must go in at the same place.
enum class EntityType {
    product,
    currency,
    ingredient,
    user,
    sale,
    saleItem,
    workingTurn,
    customer,
    supplier,
    expense,
    purchase,
    purchaseItem,
    saleReturn,
    saleReturnItem,
    stockMovement,
    appSetting,
    area,
    comanda,
    comandaItem,
    userArea,
    preSale,
    merma,
    expenseCategory,
    cartInstance,
    cartItem,
    fixedExpense,
    paymentMethod,
    tax,
    productCategory,
    exchangeRate,
    auditLog,
    productIngredient
};

template <> struct EnumNames<EntityType> {
    static constexpr std::string_view typeName = "EntityType";
    // No two names may differ only in case, since the first match wins. The whole text is
    // compared, so "sale" does not find saleItem. An entry called "return" could not be reached,
    // as that text is turned into saleReturn before the search; renaming saleReturn means changing
    // the literal of that alias too. Keep to ASCII: the search lowers only A to Z in these names.
    static constexpr std::array<std::string_view, 32> names{"product",
                                                            "currency",
                                                            "ingredient",
                                                            "user",
                                                            "sale",
                                                            "saleItem",
                                                            "workingTurn",
                                                            "customer",
                                                            "supplier",
                                                            "expense",
                                                            "purchase",
                                                            "purchaseItem",
                                                            "saleReturn",
                                                            "saleReturnItem",
                                                            "stockMovement",
                                                            "appSetting",
                                                            "area",
                                                            "comanda",
                                                            "comandaItem",
                                                            "userArea",
                                                            "preSale",
                                                            "merma",
                                                            "expenseCategory",
                                                            "cartInstance",
                                                            "cartItem",
                                                            "fixedExpense",
                                                            "paymentMethod",
                                                            "tax",
                                                            "productCategory",
                                                            "exchangeRate",
                                                            "auditLog",
                                                            "productIngredient"};
};
// 31 + 1 = 32. Only the length is compared, so two swapped names would pass and the wrong type be
// found.
static_assert(EnumNames<EntityType>::names.size() ==
              static_cast<std::size_t>(EntityType::productIngredient) + 1);

// Raised for an entity name that the sync protocol does not know.
class UnsupportedOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Case-insensitive match of an entity name, with "return" standing for saleReturn.
[[nodiscard]] std::optional<EntityType> entityTypeFromNameOrNull(QStringView text);
// As entityTypeFromNameOrNull; an unmatched text raises "Unknown entity type: " + the text as given.
[[nodiscard]] EntityType entityTypeFromName(QStringView text);

} // namespace brixo
