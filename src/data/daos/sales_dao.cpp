/*
 * Writes sales with their lines and reads them back as a transactions list with a matching
 * summary. The list, its summary and the per-method totals all build their WHERE clause in one
 * helper, so one set of filters means the same in each. Each list row joins the sale to its user
 * and currency in a single statement, and the line counts follow in a second query by sale id. The
 * watch methods wrap the plain reads in closures that own copies of their arguments. Deleting a
 * sale puts its unreturned units back in stock before the lines that record them are removed.
 */
#include "data/daos/sales_dao.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "data/daos/products_dao.h"
#include "data/records/currency.h"
#include "data/records/user.h"

#include <QHash>
#include <optional>
#include <sqlite3.h>

namespace brixo {

namespace {

// The conditions of the transactions list on "sales" joined with "users"; shared by the list and its summary.
dao::Conditions transactionConditions(const TransactionFilters& filters, const QString& sales,
                                      const QString& users) {
    // The arguments are the names or aliases the calling query gives the two tables, so they must
    // match its FROM clause. Values are bound; only these fixed names are put into the SQL text.
    dao::Conditions conditions;
    if (filters.startDate)
        conditions.add(sales + QStringLiteral(".created_at >= ?"), {filters.startDate->toSecsSinceEpoch()});
    // Times are compared as whole seconds, so an end of 23:59:59.999 becomes 23:59:59 and still
    // includes a sale stamped in that second.
    if (filters.endDate)
        conditions.add(sales + QStringLiteral(".created_at <= ?"), {filters.endDate->toSecsSinceEpoch()});
    if (filters.currencyId)
        conditions.add(sales + QStringLiteral(".currency_id = ?"), {*filters.currencyId});
    if (filters.userId)
        conditions.add(sales + QStringLiteral(".served_by_user_id = ?"), {*filters.userId});
    if (filters.workingTurnId)
        conditions.add(sales + QStringLiteral(".working_turn_id = ?"), {*filters.workingTurnId});
    if (filters.customerId)
        conditions.add(sales + QStringLiteral(".customer_id = ?"), {*filters.customerId});
    if (filters.paymentMethod)
        conditions.add(sales + QStringLiteral(".payment_method = ?"), {*filters.paymentMethod});
    // The user's name is tested here, so every query using these conditions has to join users even
    // if it selects nothing from it. For a sale without a serving user the name is NULL and that
    // LIKE is not true, but the evidence or the id can still match. The one pattern is bound three
    // times, once per placeholder.
    if (filters.searchQuery && !filters.searchQuery->isEmpty()) {
        const QString pattern = dao::containsPattern(*filters.searchQuery);
        conditions.add(
            QStringLiteral("(%1.evidence LIKE ? OR %2.name LIKE ? OR %1.id LIKE ?)").arg(sales, users),
            {pattern, pattern, pattern});
    }
    return conditions;
}

const QString& transactionsSelect() {
    // Built on the first call and then reused, as the column lists do not change. The prefixes
    // keep equally named columns of the three tables apart, and the outer joins keep sales that
    // have no user or currency.
    static const QString sql =
        QStringLiteral(
            "SELECT %1, %2, %3 FROM sales LEFT OUTER JOIN users ON users.id = sales.served_by_user_id "
            "LEFT OUTER JOIN currencies ON currencies.id = sales.currency_id")
            .arg(dao::prefixedColumns(SalesTable::info(), u"sales"),
                 dao::prefixedColumns(UsersTable::info(), u"users"),
                 dao::prefixedColumns(CurrenciesTable::info(), u"currencies"));
    return sql;
}

// The joined record of each row, mapped once per id: a month's sales name a handful of users and
// currencies, and every mapping converts the record's times through the time zone.
template <class Table> class JoinedRecords {
public:
    using Record = decltype(Table::map(std::declval<const SqlRow&>()));

    // The position of the id column is looked up once, on the first row, and holds for the others
    // because they come from the same statement. The alias is kept as a view, so its text must
    // outlive this object; the callers pass literals.
    JoinedRecords(const SqlRow& first, QStringView alias)
        : m_alias(alias)
        , m_idColumn(first.indexOf(alias.toString() + QStringLiteral(".id"))) {}

    // None when the row joined no record.
    std::optional<Record> of(const SqlRow& row) {
        // An outer join that finds no partner fills its columns with NULL, so a NULL id means
        // there is no record to map.
        const SqlValue& id = row.value(m_idColumn);
        if (isNull(id))
            return std::nullopt;
        const QString key = dao::textValue(id);
        // Only the first row with a given id is mapped; with 300 sales served by 2 users, the user
        // mapping runs twice. Later rows get a copy of the stored record.
        auto found = m_mapped.constFind(key);
        if (found == m_mapped.constEnd())
            found = m_mapped.insert(key, Table::map(row, m_alias));
        return *found;
    }

private:
    QStringView m_alias;
    int m_idColumn;
    QHash<QString, Record> m_mapped;
};

int hostParameterLimit(Connection& connection) {
    // A negative new value makes SQLite report the current limit without changing it.
    return sqlite3_limit(connection.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
}

} // namespace

QString SalesDao::createSale(Connection& connection, const NewSale& sale) const {
    return connection.transaction([&] {
        // The id is generated up front because the sale row, each line and the return value all
        // need the same one.
        const QString id = generateUuid();
        SalesCompanion row{
            .id = id,
            .subtotal = sale.subtotal,
            .discount = sale.discount,
            .discountType = sale.discountType,
            .discountValue = sale.discountValue,
            .taxRate = sale.taxRate,
            .taxAmount = sale.taxAmount,
            .total = sale.total,
            .paymentMethod = sale.paymentMethod,
            .amountPaid = sale.amountPaid,
            .change = sale.change,
            .evidence = sale.evidence,
            .workingTurnId = sale.workingTurnId,
            .currencyId = sale.currencyId,
            .exchangeRate = sale.exchangeRate,
            .customerId = sale.customerId,
            .servedByUserId = sale.servedByUserId,
            .taxBreakdown = sale.taxBreakdown,
        };
        // Without a given time the column stays absent from the companion instead of being written
        // with an empty value.
        if (sale.createdAt)
            row.createdAt = *sale.createdAt;
        insertRow(connection, row);
        // The lines go in after the sale they refer to, within the same transaction, so a failure
        // part way does not leave a sale with only some of its lines.
        for (const SaleItemInput& item : sale.items) {
            insertRow(connection, SaleItemsCompanion{
                                      .saleId = id,
                                      .productId = std::optional<QString>(item.productId),
                                      .quantity = item.quantity,
                                      .price = item.price,
                                      .total = item.total,
                                      .discountType = item.discountType,
                                      .discountValue = item.discountValue,
                                      .discountAmount = item.discountAmount,
                                  });
        }
        return id;
    });
}

QString SalesDao::insertSale(Connection& connection, const SalesCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

int SalesDao::updateSale(Connection& connection, const SalesCompanion& companion) const {
    // The id picks the row to update, so without it there is no target; the call throws before any
    // SQL runs.
    if (!companion.id.present())
        throw InvalidDataError(QStringLiteral("Cannot update ") + companion.toString() +
                               QStringLiteral(": its id is not present"));
    return updateRows(connection, companion, QStringLiteral("id = ?"), {companion.id.value()});
}

void SalesDao::upsertSaleItem(Connection& connection, const SaleItemsCompanion& companion) const {
    connection.transaction([&] { dao::upsertById(connection, companion); });
}

int SalesDao::deleteSaleItem(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, SaleItemsTable::info(), id);
}

int SalesDao::deleteSale(Connection& connection, const QString& id) const {
    return connection.transaction([&] {
        // Checked before anything is written, so a refused deletion leaves stock, lines and sale
        // as they were.
        if (!connection.select(QStringLiteral("SELECT 1 FROM sale_returns WHERE sale_id = ? LIMIT 1"), {id})
                 .empty())
            throw PlainError(currentL10n().sNoSePuedeEliminarUnaVentaConDevoluciones());
        const ProductsDao products;
        // Stock has to be restored while the lines still exist, since they are the record of what
        // was sold. A line of 5 units with 2 returned gives back 3; a fully returned line, or one
        // without a product, gives back nothing.
        for (const SaleItem& item : getSaleItems(connection, id)) {
            const qint64 remaining = item.quantity - item.returnedQuantity;
            if (remaining >= 1 && item.productId)
                products.restoreStock(connection, *item.productId, remaining);
        }
        // Lines are removed before the sale they point to. The result comes from deleting the sale
        // row, so the number of lines is not part of it.
        connection.execute(QStringLiteral("DELETE FROM sale_items WHERE sale_id = ?"), {id});
        return dao::deleteById(connection, SalesTable::info(), id);
    });
}

std::optional<Sale> SalesDao::getSaleById(Connection& connection, const QString& id) const {
    return dao::recordById<SalesTable>(connection, id);
}

std::vector<SaleItem> SalesDao::getSaleItems(Connection& connection, const QString& saleId) const {
    return dao::selectRecords<SaleItemsTable>(
        connection, QStringLiteral("SELECT * FROM sale_items WHERE sale_id = ?"), {saleId});
}

std::vector<SaleItem> SalesDao::getAllSaleItems(Connection& connection) const {
    return dao::selectRecords<SaleItemsTable>(connection, QStringLiteral("SELECT * FROM sale_items"));
}

std::vector<TransactionItem> SalesDao::queryTransactions(Connection& connection, const QString& where,
                                                         std::vector<SqlValue> args,
                                                         std::optional<int> limit) const {
    // The condition text is appended as it is, so it must be empty or start with a space and its
    // own WHERE.
    QString sql = transactionsSelect() + where + QStringLiteral(" ORDER BY sales.created_at DESC");
    // Cut in the statement: walking the date index newest first, a search matching most sales then reads and
    // counts the lines of only the rows kept.
    if (limit) {
        // The limit's placeholder comes last in the statement, so its value must be appended after
        // those of the conditions.
        sql += QStringLiteral(" LIMIT ?");
        args.emplace_back(qint64(*limit));
    }
    const auto rows = connection.select(sql, args);
    std::vector<TransactionItem> items;
    // The joined-record helpers below read the first row, so an empty result has to leave here.
    if (rows.empty())
        return items;
    items.reserve(rows.size());
    QStringList ids;
    ids.reserve(qsizetype(rows.size()));
    JoinedRecords<UsersTable> users(rows.front(), u"users");
    JoinedRecords<CurrenciesTable> currencies(rows.front(), u"currencies");
    for (const SqlRow& row : rows) {
        TransactionItem item{.sale = SalesTable::map(row, u"sales"),
                             .user = users.of(row),
                             .currency = currencies.of(row),
                             .itemCount = 0};
        // The id is copied before the item is moved into the list, because the move may leave its
        // strings empty.
        ids.append(item.sale.id);
        items.push_back(std::move(item));
    }
    const QHash<QString, qint64> counts = getSaleItemCounts(connection, ids);
    // Sales without lines are missing from the counts and get 0. Counting in a separate query
    // keeps one row per sale, where joining the lines would repeat the sale for each of them.
    for (TransactionItem& item : items)
        item.itemCount = counts.value(item.sale.id, 0);
    return items;
}

std::vector<TransactionItem> SalesDao::getTransactions(Connection& connection,
                                                       const TransactionFilters& filters) const {
    const dao::Conditions conditions =
        transactionConditions(filters, QStringLiteral("sales"), QStringLiteral("users"));
    return queryTransactions(connection, conditions.where(), conditions.values(), filters.limit);
}

WatchQuery<std::vector<TransactionItem>>
SalesDao::watchTransactions(const TransactionFilters& filters) const {
    // The closure can run after this call has returned, so it holds the DAO and the filters by
    // value.
    return
        [dao = *this, filters](Connection& connection) { return dao.getTransactions(connection, filters); };
}

std::optional<TransactionItem> SalesDao::getTransactionById(Connection& connection, const QString& id) const {
    auto items = queryTransactions(connection, QStringLiteral(" WHERE sales.id = ?"), {id});
    if (items.empty())
        return std::nullopt;
    return std::move(items.front());
}

SalesSummary SalesDao::getTransactionsSummary(Connection& connection,
                                              const TransactionFilters& filters) const {
    // The customer and working turn are cleared here and again in the per-method totals; both
    // places must drop the same filters, or the parts would no longer add up to the total. The row
    // limit is not applied either: with a limit of 50 and 200 matching sales, the count is 200.
    TransactionFilters listFilters = filters;
    listFilters.customerId.reset();
    listFilters.workingTurnId.reset();
    const dao::Conditions conditions =
        transactionConditions(listFilters, QStringLiteral("s"), QStringLiteral("u"));
    // SUM over no rows is NULL, which COALESCE turns into 0. The join only serves the name search,
    // and being an outer join it keeps sales without a serving user in the sums.
    const auto rows =
        connection.select(QStringLiteral("SELECT COALESCE(SUM(s.total), 0) AS total_sales, COUNT(*) AS "
                                         "cnt FROM sales s LEFT JOIN users u ON u.id = "
                                         "s.served_by_user_id") +
                              conditions.where(),
                          conditions.values());
    SalesSummary summary;
    if (!rows.empty()) {
        summary.totalSales = dao::realValue(rows.front().value(u"total_sales"));
        summary.count = dao::integerValue(rows.front().value(u"cnt"));
    }
    summary.byMethod = getTotalsByPaymentMethod(connection, filters);
    return summary;
}

WatchQuery<SalesSummary> SalesDao::watchTransactionsSummary(const TransactionFilters& filters) const {
    return [dao = *this, filters](Connection& connection) {
        return dao.getTransactionsSummary(connection, filters);
    };
}

QHash<QString, qint64> SalesDao::getSaleItemCounts(Connection& connection, const QStringList& saleIds) const {
    QHash<QString, qint64> counts;
    if (saleIds.isEmpty())
        return counts;
    counts.reserve(saleIds.size());
    // At least 1, because a step of 0 would keep the loop from advancing. With a limit of 999,
    // 2500 ids are read in chunks of 999, 999 and 502.
    const qsizetype chunk = qMax(1, hostParameterLimit(connection));
    for (qsizetype start = 0; start < saleIds.size(); start += chunk) {
        const qsizetype size = qMin(chunk, saleIds.size() - start);
        QString placeholders;
        // One mark per id plus the commas between them: three ids give "?,?,?", 5 characters,
        // within the 6 reserved.
        placeholders.reserve(size * 2);
        std::vector<SqlValue> args;
        args.reserve(size_t(size));
        for (qsizetype i = 0; i < size; ++i) {
            placeholders.append(i == 0 ? QStringLiteral("?") : QStringLiteral(",?"));
            args.emplace_back(saleIds.at(start + i));
        }
        const auto rows =
            connection.select(QStringLiteral("SELECT sale_id, COUNT(id) AS cnt FROM sale_items WHERE "
                                             "sale_id IN (%1) GROUP BY sale_id")
                                  .arg(placeholders),
                              args);
        // An id that appears in two chunks is counted in full both times, so the second insert
        // replaces the first with the same number.
        for (const SqlRow& row : rows)
            counts.insert(dao::textValue(row.value(0)), dao::integerValue(row.value(1)));
    }
    return counts;
}

// The search matches as for the count and the total, so the per-method sums add up to the total.
QMap<QString, double> SalesDao::getTotalsByPaymentMethod(Connection& connection,
                                                         const TransactionFilters& filters) const {
    TransactionFilters listFilters = filters;
    listFilters.customerId.reset();
    listFilters.workingTurnId.reset();
    const dao::Conditions conditions =
        transactionConditions(listFilters, QStringLiteral("s"), QStringLiteral("u"));
    QMap<QString, double> totals;
    // Grouping returns one row per method that occurs, so a method without matching sales has no
    // entry, and no matching sales give an empty map.
    for (const SqlRow& row : connection.select(
             QStringLiteral("SELECT SUM(s.total) AS total, s.payment_method AS payment_method FROM sales s "
                            "LEFT JOIN users u ON u.id = s.served_by_user_id") +
                 conditions.where() + QStringLiteral(" GROUP BY s.payment_method"),
             conditions.values()))
        totals.insert(dao::textValue(row.value(u"payment_method")), dao::realValue(row.value(u"total")));
    return totals;
}

} // namespace brixo
