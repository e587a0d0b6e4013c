#pragma once

#include "data/daos/audit_logs_dao.h"
#include "data/records/audit_log.h"
#include "data/repositories/watch_stream.h"

#include <QCoroTask>
#include <vector>

namespace brixo {

class AuditLogRepository {
public:
    virtual ~AuditLogRepository() = default;
    // Every stored entry, newest first.
    [[nodiscard]] virtual QCoro::Task<std::vector<AuditLog>> getAll() = 0;
    // Newest first, at most filters.limit entries.
    [[nodiscard]] virtual WatchStream<std::vector<AuditLog>> watchAllLogs(AuditLogFilters filters) = 0;
};

} // namespace brixo
