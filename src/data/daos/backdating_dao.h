#pragma once

#include "data/daos/dao_support.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

// The tables whose insertion stamps a generated history sets after the insert.
enum class BackdatedTable { auditLogs, comandas, purchases, mermas, stockMovements, saleReturns };

// Rewrites when a row was made, for rows written now that stand for the past. Each table has one statement
// of its own; no table name comes from outside. Runs on the database worker.
class BackdatingDao {
public:
    // Sets created_at, and updated_at when given (only comandas carry one; elsewhere it is refused).
    void backdate(Connection& connection, BackdatedTable table, const QString& id, const QDateTime& createdAt,
                  const std::optional<QDateTime>& updatedAt = std::nullopt) const;
};

} // namespace brixo
