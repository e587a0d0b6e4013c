#pragma once

#include "data/daos/purchases_dao.h"
#include "data/records/purchase.h"
#include "data/records/server_rows.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

// A purchase as the purchase form records it (no supplier).
struct PurchaseRequest {
    std::vector<PurchaseItemInput> items;
    std::optional<QString> notes;
    QString userId;
    std::optional<QString> workingTurnId;
};

// Purchases raise the stock of their lines and set the buying price.
class PurchaseRepository {
public:
    virtual ~PurchaseRepository() = default;
    [[nodiscard]] virtual QCoro::Task<std::vector<Purchase>> getAll() = 0;
    [[nodiscard]] virtual QCoro::Task<CommandResult> deleteById(QString id) = 0;
    // The new purchase's id.
    [[nodiscard]] virtual QCoro::Task<QString> createPurchase(PurchaseRequest purchase) = 0;
    // Replaces the purchase's lines and notes.
    [[nodiscard]] virtual QCoro::Task<> updatePurchase(QString id, std::vector<PurchaseItemInput> items,
                                                       std::optional<QString> notes) = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<PurchaseWithItems>> getPurchaseWithItems(QString id) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<Purchase>> watchAllPurchases(PurchaseFilters filters) = 0;
};

} // namespace brixo
