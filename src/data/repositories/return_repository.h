/*
 * Interface to the customer returns: coroutines for single reads and writes, and watch streams for
 * a list and a summary that stay current. It hands out no data until a coroutine is awaited or a
 * stream is listened to.
 */
#pragma once

#include "data/daos/returns_dao.h"
#include "data/records/sale_return.h"
#include "data/repositories/repository_bases.h"
#include "data/repositories/write_report.h"

#include <QDateTime>

namespace brixo {

// Customer returns of sold lines.
class ReturnRepository {
public:
    virtual ~ReturnRepository() = default;
    [[nodiscard]] virtual QCoro::Task<std::vector<SaleReturn>> getAll() = 0;
    // This class is no WriteRepository, so deleteRecord() does not accept it and the caller checks
    // the result itself.
    [[nodiscard]] virtual QCoro::Task<CommandResult> deleteById(QString id) = 0;
    // The new return's id; the return dialog reports it through `report`.
    [[nodiscard]] virtual QCoro::Task<QString> createReturn(NewReturn saleReturn,
                                                            ResultReport<QString> report = {}) = 0;
    [[nodiscard]] virtual WatchStream<std::vector<SaleReturn>> watchAllReturns(ReturnFilters filters) = 0;
    // Either date may be absent.
    [[nodiscard]] virtual WatchStream<ReturnsSummary>
    watchReturnsSummary(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate) = 0;
};

} // namespace brixo
