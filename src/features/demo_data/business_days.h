#pragma once

#include "data/enums/audit_action.h"
#include "features/demo_data/mock_seed.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

class Connection;

// Six months of trading up to today: a turn per trading day with its audit rows, sales, deliveries,
// expenses, waste and Sunday counts; today's turn stays open with two parked carts.
void simulateBusinessDays(Connection& connection, MockSeed& seed, const DemoClock& clock);

// The whole history after the master data: the business days, then the returns of recent sales.
void tradingHistory(Connection& connection, MockSeed& seed, const DemoClock& clock);

// An audit row by the user, stamped at the event's time rather than when it was written.
void audit(Connection& connection, AuditAction action, const QDateTime& time, const QString& details,
           const QString& entityType, const User& user,
           const std::optional<QString>& entityId = std::nullopt);

} // namespace brixo
