#pragma once

#include "data/daos/dao_support.h"
#include "data/records/pre_sale.h"

#include <QString>
#include <optional>

namespace brixo {

struct NewPreSale {
    std::optional<QString> id;
    std::optional<QString> saleId;
    PreSaleStatus status = PreSaleStatus::active;
};

// The open tickets of the cart instances: active, then paid or cancelled. Runs on the database worker.
class PreSalesDao {
public:
    // An active pre-sale for a cart that already has one gives that one's id and writes nothing.
    QString createPreSale(Connection& connection, const std::optional<QString>& cartInstanceId,
                          const NewPreSale& options = {}) const;
    // Unless forced, only an active pre-sale (PlainError otherwise). Its comandas name the sale too.
    void markAsPaid(Connection& connection, const QString& id, const QString& saleId,
                    bool force = false) const;
    void markAsCancelled(Connection& connection, const QString& id, bool force = false) const;
    // Active again with no sale, its comandas too, whatever it was: the undo of a payment rolled back.
    void resetToActive(Connection& connection, const QString& id) const;
    [[nodiscard]] std::optional<PreSale> getPreSaleById(Connection& connection, const QString& id) const;
    // Every pre-sale in table order.
    [[nodiscard]] std::vector<PreSale> getAllPreSales(Connection& connection) const;
    // The cart's active pre-sale; the newest when a rollback left two.
    [[nodiscard]] std::optional<PreSale> getPreSaleByCartInstanceId(Connection& connection,
                                                                    const QString& cartInstanceId) const;
    // Whatever their status.
    [[nodiscard]] std::vector<PreSale> getPreSalesOfCartInstance(Connection& connection,
                                                                 const QString& cartInstanceId) const;
    // The row as given: inserted, or every given column set on the pre-sale with the same id.
    void upsertPreSaleRow(Connection& connection, const PreSalesCompanion& companion) const;
    // Its comandas go with it.
    int deletePreSale(Connection& connection, const QString& id) const;

private:
    int updateStatus(Connection& connection, const QString& id, PreSaleStatus status,
                     const std::optional<QString>& saleId = std::nullopt) const;
    void changeStatus(Connection& connection, const QString& id, bool force, const QString& refusal,
                      PreSaleStatus status, const std::optional<QString>& saleId) const;
};

} // namespace brixo
