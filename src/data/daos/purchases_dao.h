#pragma once

#include "data/daos/dao_support.h"
#include "data/records/purchase.h"
#include "data/records/purchase_item.h"
#include "data/records/server_rows.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// One line of a purchase: an ingredient line when ingredientId is given, else a product line when
// productId is, else a line without stock effect.
struct PurchaseItemInput {
    std::optional<QString> ingredientId;
    std::optional<QString> productId;
    double quantity = 0.0;
    double unitaryPriceBuy = 0.0;
};

struct NewPurchase {
    std::vector<PurchaseItemInput> items;
    std::optional<QString> notes;
    std::optional<QString> supplierId;
    QString userId;
    std::optional<QString> workingTurnId;
};

struct PurchaseUpdate {
    QString id;
    std::vector<PurchaseItemInput> items;
    std::optional<QString> notes;
    std::optional<QString> supplierId;
};

// Filters of the purchase list, combined with AND; dates are inclusive, an empty search text filters nothing.
struct PurchaseFilters {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> userId;
    std::optional<QString> searchQuery;
};

// Purchases and their lines. Storing a line adds its quantity to the stock of its product or ingredient
// and makes its price the buying price; removing one takes the quantity out again, never below zero.
// Runs on the database worker.
class PurchasesDao {
public:
    QString createPurchase(Connection& connection, const NewPurchase& purchase) const;
    // Takes the old lines back (refused, with nothing changed, when one of them no longer can be) and stores
    // the new ones.
    void updatePurchase(Connection& connection, const PurchaseUpdate& update) const;
    int deletePurchase(Connection& connection, const QString& id) const;
    int deletePurchaseItem(Connection& connection, const QString& id) const;
    // The rows alone, without stock or price changes.
    void upsertPurchase(Connection& connection, const PurchasesCompanion& companion) const;
    void upsertPurchaseItem(Connection& connection, const PurchaseItemsCompanion& companion) const;
    [[nodiscard]] std::optional<PurchaseWithItems> getPurchaseWithItems(Connection& connection,
                                                                        const QString& id) const;
    [[nodiscard]] std::vector<PurchaseItem> getPurchaseItems(Connection& connection,
                                                             const QString& purchaseId) const;
    // Newest first.
    [[nodiscard]] std::vector<Purchase> getAllPurchases(Connection& connection) const;
    [[nodiscard]] std::vector<PurchaseItem> getAllPurchaseItems(Connection& connection) const;
    [[nodiscard]] std::vector<Purchase> getPurchases(Connection& connection,
                                                     const PurchaseFilters& filters) const;
    [[nodiscard]] WatchQuery<std::vector<Purchase>> watchAllPurchases(const PurchaseFilters& filters) const;
};

} // namespace brixo
