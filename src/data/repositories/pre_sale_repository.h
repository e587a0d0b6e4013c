#pragma once

#include "data/records/pre_sale.h"
#include "data/repositories/write_report.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace brixo {

// The open tickets of the cart tabs. The cart notifier reports these writes through `report`.
class PreSaleRepository {
public:
    virtual ~PreSaleRepository() = default;
    [[nodiscard]] virtual QCoro::Task<std::optional<PreSale>> getById(QString id) = 0;
    // The id of the tab's active pre-sale, newly made when it has none.
    [[nodiscard]] virtual QCoro::Task<QString> createPreSale(QString cartInstanceId,
                                                             ResultReport<QString> report = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<PreSale>> getByCartInstanceId(QString cartInstanceId) = 0;
    // Active again without a sale (the undo of a payment).
    [[nodiscard]] virtual QCoro::Task<> resetToActive(QString preSaleId, WriteReport report = {}) = 0;
};

} // namespace brixo
