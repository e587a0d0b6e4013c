#pragma once

#include "data/repositories/local_writer.h"
#include "data/repositories/pre_sale_repository.h"

namespace brixo {

// The pre-sales on this PC's database. Each write and the caller's report of it run in one transaction,
// the report made from the pre-sale as stored after the write.
class LocalPreSaleRepository : public PreSaleRepository {
public:
    LocalPreSaleRepository(AppDatabase& database, SyncInterceptor& interceptor);

    QCoro::Task<std::optional<PreSale>> getById(QString id) override;
    QCoro::Task<QString> createPreSale(QString cartInstanceId, PreSaleReport report) override;
    QCoro::Task<std::optional<PreSale>> getByCartInstanceId(QString cartInstanceId) override;
    QCoro::Task<> resetToActive(QString preSaleId, PreSaleReport report) override;

private:
    [[nodiscard]] const PreSalesDao& dao() const { return m_writer.database().preSalesDao(); }

    LocalWriter m_writer;
};

} // namespace brixo
