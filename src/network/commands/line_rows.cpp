/*
 * Finds the stored row behind an id that names a cart line or a comanda item. A lookup asks for
 * the row with that exact id first, and when there is none it splits the id into parent and
 * product and searches by that pair. Both tables share this path through one template and differ
 * in the separator and the pair query they pass to it.
 */
#include "network/commands/line_rows.h"

#include "data/daos/dao_support.h"

namespace brixo {

namespace {

// The parent and product an id spells, split at the first separator.
std::optional<std::pair<QString, QString>> naturalKey(const QString& id, QChar separator) {
    // The first separator decides, so a product id may contain it but a parent id may not: "a_b_c"
    // split at '_' gives "a" and "b_c".
    const qsizetype at = id.indexOf(separator);
    if (at < 0)
        return std::nullopt;
    return std::pair{id.left(at), id.mid(at + 1)};
}

template <class Table, class Find>
auto lineById(Connection& connection, const QString& id, QChar separator, Find find) {
    if (auto stored = dao::recordById<Table>(connection, id))
        return stored;
    const auto key = naturalKey(id, separator);
    // An id without the separator ends here as no row, with no second query.
    return key ? find(connection, key->first, key->second) : std::nullopt;
}

} // namespace

std::optional<CartItem> findCartLine(Connection& connection, const QString& cartInstanceId,
                                     const QString& productId) {
    return dao::selectRecord<CartItemsTable>(
        connection, QStringLiteral("SELECT * FROM cart_items WHERE cart_instance_id = ? AND product_id = ?"),
        {cartInstanceId, productId});
}

std::optional<ComandaItem> findComandaItem(Connection& connection, const QString& comandaId,
                                           const QString& productId) {
    return dao::selectRecord<ComandaItemsTable>(
        connection, QStringLiteral("SELECT * FROM comanda_items WHERE comanda_id = ? AND product_id = ?"),
        {comandaId, productId});
}

std::optional<CartItem> cartLineById(Connection& connection, const QString& id) {
    return lineById<CartItemsTable>(connection, id, QLatin1Char('_'), findCartLine);
}

std::optional<ComandaItem> comandaItemById(Connection& connection, const QString& id) {
    return lineById<ComandaItemsTable>(connection, id, QLatin1Char(':'), findComandaItem);
}

std::optional<QString> storedLineId(Connection& connection, EntityType entity, const QString& id) {
    if (entity == EntityType::cartItem)
        if (const auto line = cartLineById(connection, id))
            return line->id;
    if (entity == EntityType::comandaItem)
        if (const auto item = comandaItemById(connection, id))
            return item->id;
    return std::nullopt;
}

} // namespace brixo
