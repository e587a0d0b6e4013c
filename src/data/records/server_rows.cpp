/*
 * Takes apart the nested JSON rows a server sends and hands each part to its record's fromJson.
 * The cart and comanda readers share itemsWithProducts, which pairs each line with its product,
 * while a purchase's lines are plain items. Lookups go through member and itemsOf, whose `what`
 * argument names the row kind in errors.
 */
#include "data/records/server_rows.h"

#include "data/records/json_value.h"

namespace brixo {

namespace {

const Json& member(const Json& row, const char* key, const char* what) {
    if (!row.is_object())
        throw RecordReadError(QStringLiteral("%1: the row is not a JSON object").arg(QLatin1String(what)));
    // Static, so the returned reference stays valid after the call; an absent key thereby looks
    // the same as an explicit null.
    static const Json null;
    const auto found = row.find(key);
    return found == row.end() ? null : *found;
}

// The elements of "items": none when it is missing or null.
const Json& itemsOf(const Json& row, const char* what) {
    static const Json none = Json::array();
    const Json& items = member(row, "items", what);
    if (items.is_null())
        return none;
    if (!items.is_array())
        throw RecordReadError(QStringLiteral("%1: \"items\" is not a list").arg(QLatin1String(what)));
    return items;
}

template <class Item>
std::vector<std::pair<Item, Product>> itemsWithProducts(const Json& row, const char* what) {
    std::vector<std::pair<Item, Product>> result;
    for (const Json& line : itemsOf(row, what))
        result.emplace_back(Item::fromJson(member(line, "item", what)),
                            Product::fromJson(member(line, "product", what)));
    return result;
}

} // namespace

CartWithItems readServerCart(const Json& row) {
    return CartWithItems{
        .instance = CartInstance::fromJson(member(row, "instance", "cart row")),
        .items = itemsWithProducts<CartItem>(row, "cart row"),
    };
}

ComandaWithItems readServerComanda(const Json& row) {
    return ComandaWithItems{
        .comanda = Comanda::fromJson(member(row, "comanda", "comanda row")),
        .items = itemsWithProducts<ComandaItem>(row, "comanda row"),
    };
}

PurchaseWithItems readServerPurchase(const Json& row) {
    // The purchase fields sit at the top level, so the whole row is parsed, "items" included.
    PurchaseWithItems result{.purchase = Purchase::fromJson(row), .items = {}};
    for (const Json& item : itemsOf(row, "purchase row"))
        result.items.push_back(PurchaseItem::fromJson(item));
    return result;
}

User readServerUser(const Json& row) {
    // The default goes in first and update then overwrites it, so a password present in the row
    // wins. A row that is not an object is passed on unchanged for User::fromJson to judge.
    Json withPassword = Json::object({{"password", ""}});
    if (row.is_object())
        withPassword.update(row);
    else
        withPassword = row;
    return User::fromJson(withPassword);
}

} // namespace brixo
