// The reads of ComandasDao: area queues, pre-sale lists, the pending count, comandas with items, history.
#include "data/daos/comandas_dao.h"
#include "data/database/statement_row.h"
#include "data/records/pre_sale.h"
#include "data/tables/table_info.h"

#include <QHash>

namespace brixo {

namespace {

// Builds and runs the SQL reads over comandas. Plain lists go through comandasWhere, which appends
// this order: lowest priority number first, newest first among equals; its leading space lets it
// follow directly on a WHERE text. Lists with items build their entries first, then hand the same
// WHERE text and bound values to attachItems, which selects products and items by them again, so
// those conditions qualify their columns with "comandas.". Each watch method wraps its one-shot
// read in a closure holding copies of its parameters.
const QString queueOrder = QStringLiteral(" ORDER BY priority ASC, created_at DESC");

// The boards and the history never show a product's photos: the lists read them as NULL, since decoding
// them was most of a board's read.
const QString& productColumnsWithoutPhotos() {
    // Built on the first call and shared afterwards. The NULL keeps the column name "images", so
    // the result still has a column of that name for the mapper, and the other columns are quoted
    // as they stand in the table info.
    static const QString columns = [] {
        QStringList list;
        for (const ColumnInfo& column : ProductsTable::info().columns) {
            const auto name = QString::fromUtf8(column.sqlName.data(), qsizetype(column.sqlName.size()));
            list.append(name == u"images" ? QStringLiteral("NULL AS images")
                                          : QStringLiteral("\"%1\"").arg(name));
        }
        return list.join(QStringLiteral(", "));
    }();
    return columns;
}

// Returns "?,?,?" for three values and appends those values to args in the same order. Marks bind
// by position, so this must run before the values of any later condition are appended. An empty
// list gives an empty text, and SQLite accepts "IN ()" as matching no row.
QString placeholders(const QStringList& values, std::vector<SqlValue>& args) {
    QStringList marks;
    for (const QString& value : values) {
        marks.append(QStringLiteral("?"));
        args.emplace_back(value);
    }
    return marks.join(u',');
}

// `where` is either empty, which selects the whole table, or a text beginning with a space, since
// it is joined directly to the table name.
std::vector<Comanda> comandasWhere(Connection& connection, const QString& where,
                                   const std::vector<SqlValue>& args) {
    return dao::selectRecords<ComandasTable>(
        connection, QStringLiteral("SELECT * FROM comandas") + where + queueOrder, args);
}

// Hands the items of the comandas that `where` selects (over "comandas") to the entries of their
// comandas, each with its product, in stored order; items whose product no longer exists are left out.
// Each product is read once per list, however many items name it: its photos make it the widest part of
// the read. The items are looked up by comanda (IN), so that the planner never scans the items of the whole
// history. Each entry's lines are reserved once, since a board's list is read again on every change.
template <class Entry>
void attachItems(Connection& connection, const QString& where, const std::vector<SqlValue>& args,
                 std::vector<Entry>& entries) {
    // The subselect repeats the caller's condition instead of listing the ids found, so the
    // caller's args fit both statements below unchanged: each contains `where` exactly once.
    const QString ofComandas =
        QStringLiteral("comanda_items.comanda_id IN (SELECT comandas.id FROM comandas") + where + u')';
    QHash<QString, Product> products;
    for (Product& product : dao::selectRecords<ProductsTable>(
             connection,
             QStringLiteral("SELECT ") + productColumnsWithoutPhotos() +
                 QStringLiteral(" FROM products WHERE id IN (SELECT comanda_items.product_id FROM "
                                "comanda_items WHERE ") +
                 ofComandas + u')',
             args))
        products.insert(product.id, std::move(product));
    // Sorting by rowid within a comanda gives the stored order; the passes below keep it, as they
    // append the items in the order read.
    std::vector<ComandaItem> items = dao::selectRecords<ComandaItemsTable>(
        connection,
        QStringLiteral("SELECT * FROM comanda_items WHERE ") + ofComandas +
            QStringLiteral(" ORDER BY comanda_items.comanda_id, comanda_items.rowid"),
        args);
    // Maps a comanda's id to its position in entries, so the order of the entries need not match
    // the order of the items.
    QHash<QString, std::size_t> byId;
    byId.reserve(qsizetype(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        byId.insert(entries[i].comanda.id, i);
    // The entry and product of each item, found once for both passes.
    constexpr std::size_t none = ~std::size_t(0);
    // One target per item, at the same index. The pointers lead into the products hash, which must
    // not change until the last loop is done.
    std::vector<std::pair<std::size_t, const Product*>> targets;
    targets.reserve(items.size());
    std::vector<std::size_t> counts(entries.size());
    for (const ComandaItem& item : items) {
        const auto entry = byId.constFind(item.comandaId);
        const auto product = products.constFind(item.productId);
        // A skipped item still gets a target, otherwise the indexes of items and targets would
        // drift apart. With items A1, A2 and B1, where B1's product is gone, the targets are entry
        // 0, entry 0 and none, and the counts are 2 for A and 0 for B.
        if (entry == byId.constEnd() || product == products.constEnd()) {
            targets.emplace_back(none, nullptr);
            continue;
        }
        targets.emplace_back(*entry, &*product);
        ++counts[*entry];
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].items.reserve(counts[i]);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The item is moved because it has one owner; the product is passed as const, since
        // further items may point to the same one.
        if (const auto [entry, product] = targets[i]; entry != none)
            entries[entry].items.emplace_back(std::move(items[i]), *product);
    }
}

// The comandas are read and placed in the result before their items, because attachItems finds
// each entry by the id of the comanda already in it. A comanda without items stays in the list
// with an empty item list.
std::vector<ComandaWithItems> comandasWithItems(Connection& connection, const QString& where,
                                                const std::vector<SqlValue>& args) {
    std::vector<Comanda> comandas = dao::selectRecords<ComandasTable>(
        connection,
        QStringLiteral("SELECT * FROM comandas") + where +
            QStringLiteral(" ORDER BY comandas.priority ASC, comandas.created_at DESC"),
        args);
    // The order of the comandas read above becomes the order of the result; attachItems fills
    // entries but does not move them.
    std::vector<ComandaWithItems> result;
    result.reserve(comandas.size());
    for (Comanda& comanda : comandas)
        result.push_back({std::move(comanda), {}});
    attachItems(connection, where, args, result);
    return result;
}

// Every row of a table by its id.
template <class Table> auto recordsById(Connection& connection, const char* table) {
    QHash<QString, decltype(Table::map(std::declval<const SqlRow&>()))> byId;
    for (auto& record :
         dao::selectRecords<Table>(connection, QStringLiteral("SELECT * FROM ") + QLatin1String(table)))
        byId.insert(record.id, std::move(record));
    return byId;
}

// The row of that id; none without an id or when the row is gone.
template <class Record>
std::optional<Record> found(const QHash<QString, Record>& byId, const std::optional<QString>& id) {
    const auto record = id ? byId.constFind(*id) : byId.constEnd();
    return record == byId.constEnd() ? std::nullopt : std::optional(*record);
}

} // namespace

std::optional<Comanda> ComandasDao::getComandaById(Connection& connection, const QString& id) const {
    return dao::recordById<ComandasTable>(connection, id);
}

std::vector<Comanda> ComandasDao::getAllComandas(Connection& connection) const {
    return comandasWhere(connection, {}, {});
}

std::vector<Comanda> ComandasDao::getComandasByArea(Connection& connection, const QString& areaId) const {
    return comandasWhere(connection, QStringLiteral(" WHERE area_id = ?"), {areaId});
}

// Blocked comandas ('bloqueado') are included here, unlike in getActiveComandasByAreas, so a
// reorder sees their priorities too.
std::vector<ComandaPriority> ComandasDao::getReorderableComandasByArea(Connection& connection,
                                                                       const QString& areaId) const {
    // The same condition as idx_comandas_area_shown, so that the area's history is never read; a drop
    // needs only each comanda's id and priority, not the mapped rows.
    static const QString sql =
        QStringLiteral("SELECT id, priority FROM comandas WHERE area_id = ? AND status NOT IN ('entregado', "
                       "'cancelado')") +
        queueOrder;
    std::vector<ComandaPriority> shown;
    // The positions follow the SELECT list: 0 is the id, 1 the priority. A NULL priority would
    // read as 0.
    connection.forEachRow(sql, {areaId}, [&shown](const StatementRow& row) {
        shown.push_back({dao::textValue(row.value(0)), dao::integerValue(row.value(1))});
    });
    return shown;
}

// The returned function may run long after this call, so it captures the DAO and the area id by
// value rather than referring to either.
WatchQuery<std::vector<Comanda>> ComandasDao::watchComandasByArea(const QString& areaId) const {
    return
        [dao = *this, areaId](Connection& connection) { return dao.getComandasByArea(connection, areaId); };
}

// Leaves out delivered, cancelled and blocked comandas. With no area ids the condition becomes
// "area_id IN ()" and the list is empty.
std::vector<Comanda> ComandasDao::getActiveComandasByAreas(Connection& connection,
                                                           const QStringList& areaIds) const {
    // Filled by placeholders while the WHERE text is being built, so args is complete only after
    // the next statement.
    std::vector<SqlValue> args;
    const QString where =
        QStringLiteral(" WHERE area_id IN (%1) AND status NOT IN ('entregado', 'cancelado', "
                       "'bloqueado')")
            .arg(placeholders(areaIds, args));
    return comandasWhere(connection, where, args);
}

WatchQuery<std::vector<Comanda>> ComandasDao::watchActiveComandasByAreas(const QStringList& areaIds) const {
    return [dao = *this, areaIds](Connection& connection) {
        return dao.getActiveComandasByAreas(connection, areaIds);
    };
}

std::vector<Comanda> ComandasDao::getComandasByPreSaleId(Connection& connection,
                                                         const QString& preSaleId) const {
    return comandasWhere(connection, QStringLiteral(" WHERE pre_sale_id = ?"), {preSaleId});
}

// EXISTS tests each comanda once, so a comanda with two lines of the same product still appears
// once, where a join would repeat it. The pre-sale id is bound before the product id, in the order
// of the marks.
std::vector<Comanda> ComandasDao::getComandasByPreSaleAndProduct(Connection& connection,
                                                                 const QString& preSaleId,
                                                                 const QString& productId) const {
    return comandasWhere(
        connection,
        QStringLiteral(" WHERE pre_sale_id = ? AND EXISTS (SELECT 1 FROM comanda_items WHERE "
                       "comanda_items.comanda_id = comandas.id AND comanda_items.product_id = ?)"),
        {preSaleId, productId});
}

// Pending means neither delivered nor cancelled, so blocked comandas count too.
qint64 ComandasDao::getPendingComandasCountByWorkingTurn(Connection& connection,
                                                         const QString& workingTurnId) const {
    const auto rows =
        connection.select(QStringLiteral("SELECT COUNT(comandas.id) FROM comandas WHERE working_turn_id = "
                                         "? AND status NOT IN ('entregado', 'cancelado')"),
                          {workingTurnId});
    // COUNT yields one row even when nothing matches; the check for an empty result only guards
    // the call to front().
    return rows.empty() ? 0 : dao::integerValue(rows.front().value(0));
}

// Reads the bare items, including those whose product is gone, and asks for no particular order.
std::vector<ComandaItem> ComandasDao::getComandaItems(Connection& connection,
                                                      const QString& comandaId) const {
    return dao::selectRecords<ComandaItemsTable>(
        connection, QStringLiteral("SELECT * FROM comanda_items WHERE comanda_id = ?"), {comandaId});
}

// The inner join drops items whose product row no longer exists, as attachItems does, but here the
// products come with their photos.
std::vector<ComandaItemWithProduct> ComandasDao::getComandaItemsWithProduct(Connection& connection,
                                                                            const QString& comandaId) const {
    // Both tables have columns of the same name, such as id, so each column is aliased as
    // "table.column" and the two map calls below pick their own by prefix. The text does not
    // depend on the arguments and is built once.
    static const QString sql =
        QStringLiteral("SELECT %1, %2 FROM comanda_items INNER JOIN products ON products.id = "
                       "comanda_items.product_id WHERE comanda_items.comanda_id = ?")
            .arg(dao::prefixedColumns(ComandaItemsTable::info(), u"comanda_items"),
                 dao::prefixedColumns(ProductsTable::info(), u"products"));
    std::vector<ComandaItemWithProduct> items;
    for (const SqlRow& row : connection.select(sql, {comandaId}))
        items.emplace_back(ComandaItemsTable::map(row, u"comanda_items"),
                           ProductsTable::map(row, u"products"));
    return items;
}

std::vector<ComandaWithItems> ComandasDao::getComandasWithItemsByPreSale(Connection& connection,
                                                                         const QString& preSaleId) const {
    return comandasWithItems(connection, QStringLiteral(" WHERE comandas.pre_sale_id = ?"), {preSaleId});
}

WatchQuery<std::vector<ComandaWithItems>>
ComandasDao::watchComandasWithItemsByPreSale(const QString& preSaleId) const {
    return [dao = *this, preSaleId](Connection& connection) {
        return dao.getComandasWithItemsByPreSale(connection, preSaleId);
    };
}

// Without a status, comandas in every status are returned, delivered and cancelled ones included;
// without a working turn, those of all turns.
std::vector<ComandaWithItems>
ComandasDao::getComandasWithItemsByAreas(Connection& connection, const QStringList& areaIds,
                                         const std::optional<ComandaStatus>& status,
                                         const std::optional<QString>& workingTurnId) const {
    // The values must be appended in the order of the marks: area ids, then turn, then status. Two
    // areas with both filters give "IN (?,?)", "working_turn_id = ?" and "status = ?" with four
    // values in that order.
    std::vector<SqlValue> args;
    QString where = QStringLiteral(" WHERE comandas.area_id IN (%1)").arg(placeholders(areaIds, args));
    if (workingTurnId) {
        where += QStringLiteral(" AND comandas.working_turn_id = ?");
        args.emplace_back(*workingTurnId);
    }
    if (status) {
        where += QStringLiteral(" AND comandas.status = ?");
        args.emplace_back(toName(*status));
    }
    return comandasWithItems(connection, where, args);
}

WatchQuery<std::vector<ComandaWithItems>>
ComandasDao::watchComandasWithItemsByAreas(const QStringList& areaIds,
                                           const std::optional<ComandaStatus>& status,
                                           const std::optional<QString>& workingTurnId) const {
    return [dao = *this, areaIds, status, workingTurnId](Connection& connection) {
        return dao.getComandasWithItemsByAreas(connection, areaIds, status, workingTurnId);
    };
}

// Absent filters add no condition, so empty filters read the whole history. The same conditions
// serve the count, the main select and attachItems; the last places them inside a subselect over
// comandas, hence the qualified column names.
std::vector<ComandaHistoryEntry> ComandasDao::getComandasHistory(Connection& connection,
                                                                 const ComandaHistoryFilters& filters) const {
    // Both date bounds are inclusive and compared in whole seconds: an end of 23:59:59.999 becomes
    // 23:59:59 and still takes in a comanda stored at that second.
    dao::Conditions conditions;
    if (filters.startDate)
        conditions.add(QStringLiteral("comandas.created_at >= ?"), {filters.startDate->toSecsSinceEpoch()});
    if (filters.endDate)
        conditions.add(QStringLiteral("comandas.created_at <= ?"), {filters.endDate->toSecsSinceEpoch()});
    if (filters.areaId)
        conditions.add(QStringLiteral("comandas.area_id = ?"), {*filters.areaId});
    if (filters.status)
        conditions.add(QStringLiteral("comandas.status = ?"), {toName(*filters.status)});
    // Each referred row is read once per list, not once per comanda and item as a join would repeat it.
    const auto areas = recordsById<AreasTable>(connection, "areas");
    const auto carts = recordsById<CartInstancesTable>(connection, "cart_instances");
    const auto users = recordsById<UsersTable>(connection, "users");
    const auto turns = recordsById<WorkingTurnsTable>(connection, "working_turns");
    // Counted first: an entry is wide, and growing the list step by step moved the whole history several
    // times over into fresh memory.
    std::vector<ComandaHistoryEntry> entries;
    // front() relies on COUNT(*) giving one row even when no comanda matches. The number only
    // sizes the reservation; a different number of rows below would still be added correctly.
    entries.reserve(std::size_t(dao::integerValue(
        connection
            .select(QStringLiteral("SELECT COUNT(*) FROM comandas") + conditions.where(), conditions.values())
            .front()
            .value(0))));
    // Each row is mapped where the statement stands, not copied first: the list is the whole history.
    const auto addEntry = [&](const StatementRow& row) {
        // The row is mapped by the comanda's own column names; the extra cart column added by the
        // select is read separately below.
        Comanda comanda = ComandasTable::map(row);
        // The cart's id is the last column, after the comanda's own.
        const SqlValue cartId = row.value(row.size() - 1);
        // The cart id is NULL when the comanda has no pre-sale or that pre-sale row is gone.
        // Without a cart there is no user either, as the user is reached through the cart.
        std::optional<CartInstance> cart =
            found(carts, isNull(cartId) ? std::nullopt : std::optional(dao::textValue(cartId)));
        std::optional<User> user = found(users, cart ? std::optional(cart->userId) : std::nullopt);
        std::optional<Area> area = found(areas, comanda.areaId);
        std::optional<WorkingTurn> turn = found(turns, comanda.workingTurnId);
        // The moves come last because the lookups above still read comanda and cart. The item list
        // starts empty and is filled by attachItems once all the entries stand.
        entries.emplace_back(std::move(comanda), std::move(area), std::vector<ComandaItemWithProduct>{},
                             std::move(cart), std::move(user), std::move(turn));
    };
    // The left join keeps comandas without a pre-sale. The cart id must stay the last selected
    // column, because addEntry reads it by that position. The history is sorted by creation time
    // alone, ignoring priority.
    connection.forEachRow(
        QStringLiteral("SELECT comandas.*, pre_sales.cart_instance_id AS origin_cart_id FROM comandas LEFT "
                       "OUTER JOIN pre_sales ON pre_sales.id = comandas.pre_sale_id") +
            conditions.where() + QStringLiteral(" ORDER BY comandas.created_at DESC"),
        conditions.values(), addEntry);
    // Runs after the select because it looks up entries by comanda id and reserves their item
    // lists.
    attachItems(connection, conditions.where(), conditions.values(), entries);
    return entries;
}

WatchQuery<std::vector<ComandaHistoryEntry>>
ComandasDao::watchComandasHistory(const ComandaHistoryFilters& filters) const {
    return [dao = *this, filters](Connection& connection) {
        return dao.getComandasHistory(connection, filters);
    };
}

} // namespace brixo
