#pragma once

#include "data/records/pre_sale.h"
#include "data/repositories/write_report.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace brixo {

// A pre-sale write's report, made from the pre-sale as stored after the write.
using PreSaleReport = ResultReport<PreSale>;

// The open tickets of the cart tabs. The cart notifier reports these writes through `report`; a write that
// changed nothing reports nothing.
class PreSaleRepository {
public:
    virtual ~PreSaleRepository() = default;
    [[nodiscard]] virtual QCoro::Task<std::optional<PreSale>> getById(QString id) = 0;
    // The id of the tab's active pre-sale, newly made when it has none (only a new one is reported).
    [[nodiscard]] virtual QCoro::Task<QString> createPreSale(QString cartInstanceId,
                                                             PreSaleReport report = {}) = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<PreSale>> getByCartInstanceId(QString cartInstanceId) = 0;
    // Active again without a sale (the undo of a payment).
    [[nodiscard]] virtual QCoro::Task<> resetToActive(QString preSaleId, PreSaleReport report = {}) = 0;
};

} // namespace brixo
