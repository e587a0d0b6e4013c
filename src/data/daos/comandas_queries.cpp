// The reads of ComandasDao: area queues, pre-sale lists, the pending count, comandas with items, history.
#include "data/daos/comandas_dao.h"
#include "data/records/pre_sale.h"

#include <QHash>

namespace brixo {

namespace {

const QString queueOrder = QStringLiteral(" ORDER BY priority ASC, created_at DESC");

QString placeholders(const QStringList& values, std::vector<SqlValue>& args) {
    QStringList marks;
    for (const QString& value : values) {
        marks.append(QStringLiteral("?"));
        args.emplace_back(value);
    }
    return marks.join(u',');
}

std::vector<Comanda> comandasWhere(Connection& connection, const QString& where,
                                   const std::vector<SqlValue>& args) {
    return dao::selectRecords<ComandasTable>(
        connection, QStringLiteral("SELECT * FROM comandas") + where + queueOrder, args);
}

// Adds the row's item with its product when both are there.
template <class Entry> void addItem(Entry& entry, const SqlRow& row) {
    if (isNull(row.value(u"comanda_items.id")) || isNull(row.value(u"products.id")))
        return;
    entry.items.emplace_back(ComandaItemsTable::map(row, u"comanda_items"),
                             ProductsTable::map(row, u"products"));
}

std::vector<ComandaWithItems> comandasWithItems(Connection& connection, const QString& where,
                                                const std::vector<SqlValue>& args) {
    static const QString select =
        QStringLiteral(
            "SELECT %1, %2, %3 FROM comandas LEFT OUTER JOIN comanda_items ON comanda_items.comanda_id = "
            "comandas.id LEFT OUTER JOIN products ON products.id = comanda_items.product_id")
            .arg(dao::prefixedColumns(ComandasTable::info(), u"comandas"),
                 dao::prefixedColumns(ComandaItemsTable::info(), u"comanda_items"),
                 dao::prefixedColumns(ProductsTable::info(), u"products"));
    std::vector<ComandaWithItems> result;
    QHash<QString, size_t> positions;
    for (const SqlRow& row : connection.select(
             select + where + QStringLiteral(" ORDER BY comandas.priority ASC, comandas.created_at DESC"),
             args)) {
        const QString id = dao::textValue(row.value(u"comandas.id"));
        auto found = positions.constFind(id);
        if (found == positions.cend()) {
            found = positions.insert(id, result.size());
            result.push_back({ComandasTable::map(row, u"comandas"), {}});
        }
        addItem(result[*found], row);
    }
    return result;
}

template <class Table> auto optionalRecord(const SqlRow& row, const char16_t* alias) {
    const QString prefix = QString::fromUtf16(alias);
    return isNull(row.value(QString(prefix + QStringLiteral(".id"))))
               ? std::nullopt
               : std::optional(Table::map(row, prefix));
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

WatchQuery<std::vector<Comanda>> ComandasDao::watchComandasByArea(const QString& areaId) const {
    return
        [dao = *this, areaId](Connection& connection) { return dao.getComandasByArea(connection, areaId); };
}

std::vector<Comanda> ComandasDao::getActiveComandasByAreas(Connection& connection,
                                                           const QStringList& areaIds) const {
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

std::vector<Comanda> ComandasDao::getComandasByPreSaleAndProduct(Connection& connection,
                                                                 const QString& preSaleId,
                                                                 const QString& productId) const {
    return comandasWhere(
        connection,
        QStringLiteral(" WHERE pre_sale_id = ? AND EXISTS (SELECT 1 FROM comanda_items WHERE "
                       "comanda_items.comanda_id = comandas.id AND comanda_items.product_id = ?)"),
        {preSaleId, productId});
}

qint64 ComandasDao::getPendingComandasCountByWorkingTurn(Connection& connection,
                                                         const QString& workingTurnId) const {
    const auto rows =
        connection.select(QStringLiteral("SELECT COUNT(comandas.id) FROM comandas WHERE working_turn_id = "
                                         "? AND status NOT IN ('entregado', 'cancelado')"),
                          {workingTurnId});
    return rows.empty() ? 0 : dao::integerValue(rows.front().value(0));
}

std::vector<ComandaItem> ComandasDao::getComandaItems(Connection& connection,
                                                      const QString& comandaId) const {
    return dao::selectRecords<ComandaItemsTable>(
        connection, QStringLiteral("SELECT * FROM comanda_items WHERE comanda_id = ?"), {comandaId});
}

std::vector<ComandaItemWithProduct> ComandasDao::getComandaItemsWithProduct(Connection& connection,
                                                                            const QString& comandaId) const {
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

std::vector<ComandaWithItems>
ComandasDao::getComandasWithItemsByAreas(Connection& connection, const QStringList& areaIds,
                                         const std::optional<ComandaStatus>& status,
                                         const std::optional<QString>& workingTurnId) const {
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

std::vector<ComandaHistoryEntry> ComandasDao::getComandasHistory(Connection& connection,
                                                                 const ComandaHistoryFilters& filters) const {
    static const QString select =
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM comandas "
                       "LEFT OUTER JOIN areas ON areas.id = comandas.area_id "
                       "LEFT OUTER JOIN pre_sales ON pre_sales.id = comandas.pre_sale_id "
                       "LEFT OUTER JOIN cart_instances ON cart_instances.id = pre_sales.cart_instance_id "
                       "LEFT OUTER JOIN users ON users.id = cart_instances.user_id "
                       "LEFT OUTER JOIN working_turns ON working_turns.id = comandas.working_turn_id "
                       "LEFT OUTER JOIN comanda_items ON comanda_items.comanda_id = comandas.id "
                       "LEFT OUTER JOIN products ON products.id = comanda_items.product_id")
            .arg(dao::prefixedColumns(ComandasTable::info(), u"comandas"),
                 dao::prefixedColumns(AreasTable::info(), u"areas"),
                 dao::prefixedColumns(CartInstancesTable::info(), u"cart_instances"),
                 dao::prefixedColumns(UsersTable::info(), u"users"),
                 dao::prefixedColumns(WorkingTurnsTable::info(), u"working_turns"),
                 dao::prefixedColumns(ComandaItemsTable::info(), u"comanda_items"),
                 dao::prefixedColumns(ProductsTable::info(), u"products"));
    dao::Conditions conditions;
    if (filters.startDate)
        conditions.add(QStringLiteral("comandas.created_at >= ?"), {filters.startDate->toSecsSinceEpoch()});
    if (filters.endDate)
        conditions.add(QStringLiteral("comandas.created_at <= ?"), {filters.endDate->toSecsSinceEpoch()});
    if (filters.areaId)
        conditions.add(QStringLiteral("comandas.area_id = ?"), {*filters.areaId});
    if (filters.status)
        conditions.add(QStringLiteral("comandas.status = ?"), {toName(*filters.status)});
    std::vector<ComandaHistoryEntry> entries;
    QHash<QString, size_t> positions;
    for (const SqlRow& row :
         connection.select(select + conditions.where() + QStringLiteral(" ORDER BY comandas.created_at DESC"),
                           conditions.values())) {
        const QString id = dao::textValue(row.value(u"comandas.id"));
        auto found = positions.constFind(id);
        if (found == positions.cend()) {
            found = positions.insert(id, entries.size());
            entries.push_back({.comanda = ComandasTable::map(row, u"comandas"),
                               .area = optionalRecord<AreasTable>(row, u"areas"),
                               .items = {},
                               .cartInstance = optionalRecord<CartInstancesTable>(row, u"cart_instances"),
                               .user = optionalRecord<UsersTable>(row, u"users"),
                               .workingTurn = optionalRecord<WorkingTurnsTable>(row, u"working_turns")});
        }
        addItem(entries[*found], row);
    }
    return entries;
}

WatchQuery<std::vector<ComandaHistoryEntry>>
ComandasDao::watchComandasHistory(const ComandaHistoryFilters& filters) const {
    return [dao = *this, filters](Connection& connection) {
        return dao.getComandasHistory(connection, filters);
    };
}

} // namespace brixo
