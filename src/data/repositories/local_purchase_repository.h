#pragma once

#include "data/repositories/local_writer.h"
#include "data/repositories/purchase_repository.h"

namespace brixo {

// Purchases on this PC's database. Each write reports the purchase and its lines as stored after it, in
// the write's own transaction; an edit also sends the lines it replaced, read in that transaction.
class LocalPurchaseRepository : public PurchaseRepository {
public:
    LocalPurchaseRepository(AppDatabase& database, SyncInterceptor& interceptor);

    QCoro::Task<std::vector<Purchase>> getAll() override;
    QCoro::Task<CommandResult> deleteById(QString id) override;
    QCoro::Task<QString> createPurchase(PurchaseRequest purchase) override;
    // An unknown id changes and reports nothing.
    QCoro::Task<> updatePurchase(QString id, std::vector<PurchaseItemInput> items,
                                 std::optional<QString> notes) override;
    QCoro::Task<std::optional<PurchaseWithItems>> getPurchaseWithItems(QString id) override;
    WatchStream<std::vector<Purchase>> watchAllPurchases(PurchaseFilters filters) override;

private:
    [[nodiscard]] const PurchasesDao& dao() const { return m_writer.database().purchasesDao(); }

    LocalWriter m_writer;
};

} // namespace brixo
