#pragma once

#include "data/daos/dao_support.h"
#include "data/records/sale_return.h"
#include "data/records/sale_return_item.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

struct ReturnItemInput {
    QString saleItemId;
    qint64 quantity = 0;
};

struct NewReturn {
    QString saleId;
    std::vector<ReturnItemInput> items;
    ReturnReason reason = ReturnReason::other;
    std::optional<QString> notes;
    QString userId;
};

// Filters of the return list, combined with AND; dates are inclusive, an empty search text filters nothing.
struct ReturnFilters {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<ReturnReason> reason;
    std::optional<QString> userId;
    std::optional<QString> searchQuery;
};

struct ReturnReasonTotal {
    qint64 count = 0;
    ReturnReason reason = ReturnReason::other;
    double total = 0.0;

    friend bool operator==(const ReturnReasonTotal&, const ReturnReasonTotal&) = default;
};

struct ReturnsSummary {
    std::vector<ReturnReasonTotal> byReason; // largest total first
    qint64 count = 0;
    double totalReturns = 0.0;

    friend bool operator==(const ReturnsSummary&, const ReturnsSummary&) = default;
};

// Sale returns. A return gives the units back to the product and its recipe, counts them on the sale line
// (never more than were sold) and adds the refund to the sale's returned total. Runs on the database worker.
class ReturnsDao {
public:
    // The refund: per line, its share of what the customer paid for the sale (the cart-wide discount and
    // the taxes included) for the units returned, in cents (see lineRefund).
    QString createReturn(Connection& connection, const NewReturn& saleReturn) const;
    // Undoes the return's stock, returned quantities and returned total; 0 when no return has the id.
    int deleteSaleReturn(Connection& connection, const QString& id) const;
    // The line alone, without stock or sale changes.
    int deleteSaleReturnItem(Connection& connection, const QString& id) const;
    void upsertSaleReturn(Connection& connection, const SaleReturnsCompanion& companion) const;
    void upsertSaleReturnItem(Connection& connection, const SaleReturnItemsCompanion& companion) const;
    [[nodiscard]] std::vector<SaleReturnItem> getReturnItems(Connection& connection,
                                                             const QString& returnId) const;
    // Newest first.
    [[nodiscard]] std::vector<SaleReturn> getAllReturns(Connection& connection) const;
    [[nodiscard]] std::vector<SaleReturnItem> getAllReturnItems(Connection& connection) const;
    [[nodiscard]] std::vector<SaleReturn> getReturns(Connection& connection,
                                                     const ReturnFilters& filters) const;
    [[nodiscard]] WatchQuery<std::vector<SaleReturn>> watchAllReturns(const ReturnFilters& filters) const;
    [[nodiscard]] ReturnsSummary getReturnsSummary(Connection& connection,
                                                   const std::optional<QDateTime>& start,
                                                   const std::optional<QDateTime>& end) const;
    [[nodiscard]] WatchQuery<ReturnsSummary> watchReturnsSummary(const std::optional<QDateTime>& start,
                                                                 const std::optional<QDateTime>& end) const;
};

} // namespace brixo
