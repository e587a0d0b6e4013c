/*
 * Records returns against the lines of a sale and undoes them again. Creating one validates the
 * whole request, works out the refund from what was paid per line, gives the stock back, and
 * updates the returned quantities and the sale's returned total. Deleting a return runs the same
 * effects backwards from the stored rows. Each of the two runs in a single transaction, so an
 * exception part way leaves nothing behind. The remaining methods store or remove single rows,
 * list returns by filter, and sum them by reason.
 */
#include "data/daos/returns_dao.h"

#include "core/exceptions/dao_errors.h"
#include "core/formatting/cents.h"
#include "core/l10n/l10n.h"
#include "data/daos/date_conditions.h"
#include "data/daos/products_dao.h"
#include "data/daos/unguarded_stock.h"
#include "data/models/sale_refund.h"
#include "data/records/product_ingredient.h"
#include "data/records/sale.h"
#include "data/records/sale_item.h"

#include <QSet>
#include <algorithm>

namespace brixo {

namespace {

// Every check before any change: a list that names one sale line twice would pass the check against the
// same sold quantity twice.
void validate(const NewReturn& saleReturn, const std::vector<SaleItem>& lines) {
    if (saleReturn.items.empty())
        throw PlainError(currentL10n().sNoHayArticulosParaDevolver());
    // Ids are checked for repeats in a pass of their own, so the quantity check below can treat
    // each item as the only one for its line.
    QSet<QString> named;
    for (const ReturnItemInput& item : saleReturn.items) {
        if (named.contains(item.saleItemId))
            throw PlainError(QStringLiteral("Artículo repetido en la devolución: ") + item.saleItemId);
        named.insert(item.saleItemId);
    }
    for (const ReturnItemInput& item : saleReturn.items) {
        if (item.quantity <= 0)
            throw PlainError(currentL10n().sLaCantidadADevolverDebeSerPositiva());
        // The lines passed in belong to the sale being returned, so an item that names another
        // sale's line is refused as not found.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const SaleItem& candidate) {
            return candidate.id == item.saleItemId;
        });
        if (line == lines.end())
            throw PlainError(currentL10n().sNoSeEncontroElArticuloDeLaVenta());
        // Earlier returns count against the sold quantity: with 5 sold and 2 returned, 3 are
        // available and a request for 4 is refused.
        const qint64 available = line->quantity - line->returnedQuantity;
        if (item.quantity > available)
            throw PlainError(QStringLiteral("No se puede devolver más de lo vendido. Disponible: ") +
                             QString::number(available));
    }
}

// Takes returned units out of the product and its recipe again, unguarded: stock may fall below zero.
void takeBackOut(Connection& connection, const QString& productId, qint64 quantity) {
    // The counterpart of restoreStock: 2 units with 0.25 per unit in the recipe lower the product
    // by 2 and the ingredient by 0.5. It uses the recipe as it stands now.
    addProductStock(connection, productId, -quantity);
    for (const ProductIngredient& line : ProductsDao().getIngredientsForProduct(connection, productId))
        addIngredientStock(connection, line.ingredientId, -(line.quantity * double(quantity)));
}

// What the customer paid: the sale's total, or the lines' own totals for lines whose sale is gone.
double saleTotal(Connection& connection, const QString& saleId, const std::vector<SaleItem>& lines) {
    if (const auto sale = dao::recordById<SalesTable>(connection, saleId))
        return sale->total;
    double total = 0.0;
    for (const SaleItem& line : lines)
        total += line.total;
    return total;
}

// Serves both directions: createReturn passes the refund, deleteSaleReturn the same amount
// negated. If the sale's row is gone, no row matches and nothing happens.
void addToReturnedTotal(Connection& connection, const QString& saleId, double amount) {
    connection.execute(QStringLiteral("UPDATE sales SET returned_total = returned_total + ? WHERE id = ?"),
                       {amount, saleId});
}

} // namespace

QString ReturnsDao::createReturn(Connection& connection, const NewReturn& saleReturn) const {
    return connection.transaction([&] {
        // Read once, before any change. The validation, the refund and the new returned quantities
        // are all based on this state of the lines.
        const auto lines = dao::selectRecords<SaleItemsTable>(
            connection, QStringLiteral("SELECT * FROM sale_items WHERE sale_id = ?"), {saleReturn.saleId});
        // Must come before the loop below, which relies on every id being found and on none
        // appearing twice.
        validate(saleReturn, lines);
        // Holds one amount per sale line in the order of `lines`, not of the returned items; the
        // loop finds its entry by the line's position.
        const std::vector<double> paid = paidPerLine(saleTotal(connection, saleReturn.saleId, lines), lines);
        double total = 0.0;
        for (const ReturnItemInput& item : saleReturn.items) {
            const auto found = std::find_if(lines.begin(), lines.end(), [&](const SaleItem& candidate) {
                return candidate.id == item.saleItemId;
            });
            // Needs no test against end(), since validate has already found a line for every item.
            const SaleItem& line = *found;
            // Rounding after each addition keeps the running total at whole cents, so binary
            // remainders cannot pile up: 0.1 + 0.2 is stored as 0.3 and not as
            // 0.30000000000000004.
            total = roundToCents(total +
                                 lineRefund(paid[std::size_t(found - lines.begin())], line, item.quantity));
            // A line without a product has no stock to give back, but its refund and returned
            // quantity still count.
            if (line.productId)
                ProductsDao().restoreStock(connection, *line.productId, item.quantity);
            // Writes an absolute value built from the line as read above: 2 returned before and 1
            // now give 3. A repeated line would overwrite its own first count, which is another
            // reason for validate's check.
            connection.execute(QStringLiteral("UPDATE sale_items SET returned_quantity = ? WHERE id = ?"),
                               {line.returnedQuantity + item.quantity, line.id});
        }
        // The return's row goes in before its items, which carry its id.
        const QString id = generateUuid();
        insertRow(connection,
                  SaleReturnsCompanion::insert(saleReturn.saleId, saleReturn.reason, saleReturn.userId, total,
                                               {.id = id, .notes = saleReturn.notes}));
        for (const ReturnItemInput& item : saleReturn.items)
            insertRow(connection, SaleReturnItemsCompanion{.returnId = id,
                                                           .saleItemId = item.saleItemId,
                                                           .quantity = item.quantity});
        // Adds the very total stored with the return, so that deleteSaleReturn can later subtract
        // the same figure.
        addToReturnedTotal(connection, saleReturn.saleId, total);
        return id;
    });
}

int ReturnsDao::deleteSaleReturn(Connection& connection, const QString& id) const {
    return connection.transaction([&] {
        const auto saleReturn = dao::recordById<SaleReturnsTable>(connection, id);
        // An unknown id gives 0 and changes nothing.
        if (!saleReturn)
            return 0;
        for (const SaleReturnItem& item : getReturnItems(connection, id)) {
            const auto line = dao::recordById<SaleItemsTable>(connection, item.saleItemId);
            // The product id is known only through the sale line, so without the line there is no
            // stock or returned quantity to correct; the loop goes on with the other items.
            if (!line)
                continue;
            if (line->productId)
                takeBackOut(connection, *line->productId, item.quantity);
            // The clamp keeps the count from turning negative: a line at 1 with a returned item of
            // 2 ends at 0.
            connection.execute(
                QStringLiteral("UPDATE sale_items SET returned_quantity = ? WHERE id = ?"),
                {std::clamp<qint64>(line->returnedQuantity - item.quantity, 0, 999999), line->id});
        }
        // Must run before the return's row is deleted in the sense of its data: sale id and total
        // come from the record read at the start.
        addToReturnedTotal(connection, saleReturn->saleId, -saleReturn->total);
        return dao::deleteById(connection, SaleReturnsTable::info(), id);
    });
}

// Removes the row alone. Unlike deleteSaleReturn, it moves no stock and corrects neither the
// returned quantity nor the totals.
int ReturnsDao::deleteSaleReturnItem(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, SaleReturnItemsTable::info(), id);
}

void ReturnsDao::upsertSaleReturn(Connection& connection, const SaleReturnsCompanion& companion) const {
    connection.transaction([&] { dao::upsertById(connection, companion); });
}

void ReturnsDao::upsertSaleReturnItem(Connection& connection,
                                      const SaleReturnItemsCompanion& companion) const {
    connection.transaction([&] { dao::upsertById(connection, companion); });
}

std::vector<SaleReturnItem> ReturnsDao::getReturnItems(Connection& connection,
                                                       const QString& returnId) const {
    return dao::selectRecords<SaleReturnItemsTable>(
        connection, QStringLiteral("SELECT * FROM sale_return_items WHERE return_id = ? ORDER BY rowid"),
        {returnId});
}

std::vector<SaleReturn> ReturnsDao::getAllReturns(Connection& connection) const {
    return getReturns(connection, {});
}

std::vector<SaleReturnItem> ReturnsDao::getAllReturnItems(Connection& connection) const {
    return dao::selectRecords<SaleReturnItemsTable>(
        connection, QStringLiteral("SELECT * FROM sale_return_items ORDER BY rowid"));
}

// With empty filters no condition is added and every return is listed, newest first; getAllReturns
// uses it that way.
std::vector<SaleReturn> ReturnsDao::getReturns(Connection& connection, const ReturnFilters& filters) const {
    dao::Conditions conditions;
    addDateBounds(conditions, QStringLiteral("created_at"), filters.startDate, filters.endDate);
    if (filters.reason)
        conditions.add(QStringLiteral("reason = ?"), {toName(*filters.reason)});
    if (filters.userId)
        conditions.add(QStringLiteral("user_id = ?"), {*filters.userId});
    if (filters.searchQuery && !filters.searchQuery->isEmpty()) {
        const QString pattern = dao::containsPattern(*filters.searchQuery);
        // Bracketed so that the search narrows the other filters instead of offering a way around
        // them.
        conditions.add(QStringLiteral("(notes LIKE ? OR sale_id LIKE ? OR id LIKE ?)"),
                       {pattern, pattern, pattern});
    }
    return dao::selectRecords<SaleReturnsTable>(connection,
                                                QStringLiteral("SELECT * FROM sale_returns") +
                                                    conditions.where() +
                                                    QStringLiteral(" ORDER BY created_at DESC"),
                                                conditions.values());
}

WatchQuery<std::vector<SaleReturn>> ReturnsDao::watchAllReturns(const ReturnFilters& filters) const {
    return [dao = *this, filters](Connection& connection) { return dao.getReturns(connection, filters); };
}

// Sums in SQL per reason and adds the groups up here, so the overall figures match the breakdown.
// Groups of 3 returns worth 20 and 1 worth 5 give a count of 4 and a total of 25, with the larger
// amount first. A period without returns yields no groups.
ReturnsSummary ReturnsDao::getReturnsSummary(Connection& connection, const std::optional<QDateTime>& start,
                                             const std::optional<QDateTime>& end) const {
    dao::Conditions conditions;
    addDateBounds(conditions, QStringLiteral("created_at"), start, end);
    ReturnsSummary summary;
    for (const SqlRow& row : connection.select(
             QStringLiteral(
                 "SELECT reason AS r, COALESCE(SUM(total), 0) AS t, COUNT(*) AS c FROM sale_returns") +
                 conditions.where() + QStringLiteral(" GROUP BY r ORDER BY t DESC"),
             conditions.values())) {
        const ReturnReasonTotal total{dao::integerValue(row.value(u"c")),
                                      returnReasonFromDbValue(dao::textValue(row.value(u"r"))),
                                      dao::realValue(row.value(u"t"))};
        summary.byReason.push_back(total);
        summary.count += total.count;
        summary.totalReturns += total.total;
    }
    return summary;
}

// The bounds are captured by value when the watch is made, so later runs cover that same period
// and do not move along with the clock.
WatchQuery<ReturnsSummary> ReturnsDao::watchReturnsSummary(const std::optional<QDateTime>& start,
                                                           const std::optional<QDateTime>& end) const {
    return [dao = *this, start, end](Connection& connection) {
        return dao.getReturnsSummary(connection, start, end);
    };
}

} // namespace brixo
