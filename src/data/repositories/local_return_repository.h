#pragma once

#include "data/repositories/local_writer.h"
#include "data/repositories/return_repository.h"

namespace brixo {

// Returns on this PC's database. A new return is reported by the caller's report (the return dialog's),
// made from the new id inside the return's transaction, so the capture reads the return as stored.
class LocalReturnRepository : public ReturnRepository {
public:
    LocalReturnRepository(AppDatabase& database, SyncInterceptor& interceptor);

    QCoro::Task<std::vector<SaleReturn>> getAll() override;
    QCoro::Task<CommandResult> deleteById(QString id) override;
    QCoro::Task<QString> createReturn(NewReturn saleReturn, ResultReport<QString> report) override;
    WatchStream<std::vector<SaleReturn>> watchAllReturns(ReturnFilters filters) override;
    WatchStream<ReturnsSummary> watchReturnsSummary(std::optional<QDateTime> startDate,
                                                    std::optional<QDateTime> endDate) override;

private:
    [[nodiscard]] const ReturnsDao& dao() const { return m_writer.database().returnsDao(); }

    LocalWriter m_writer;
};

} // namespace brixo
