#pragma once

#include "data/daos/dao_support.h"
#include "data/models/working_turn_with_user.h"
#include "data/records/working_turn.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// Filters of the turn list; an empty one filters nothing.
struct WorkingTurnFilters {
    std::optional<QDateTime> endDate; // turns started up to the end of that local calendar day
    std::optional<bool> isOpen;
    std::optional<QDateTime> startDate;
    std::optional<QString> searchQuery; // anywhere in the opening user's name
};

// The cash shifts. A turn is open while its end time is NULL. Runs on the database worker.
class WorkingTurnsDao {
public:
    // Refused while a turn is open; the start time is now when not given.
    QString openWorkingTurn(Connection& connection, const QString& userId, double initialCash,
                            const std::optional<QString>& notes,
                            const std::optional<QDateTime>& startTime = std::nullopt) const;
    // Writes end time, closing user, declared cash and notes (null clears them) onto an open turn.
    int closeWorkingTurn(Connection& connection, const QString& id, const QDateTime& endTime,
                         const QString& closedByUserId, const std::optional<QString>& notes,
                         double declaredCash) const;
    int updateWorkingTurnSales(Connection& connection, const QString& id, double amount) const;
    // When replication left several open, the one started last (ties: the greatest id).
    [[nodiscard]] std::optional<WorkingTurn> getOpenWorkingTurn(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::optional<WorkingTurn>> watchOpenWorkingTurn() const;
    // Newest start first, each with the user who opened it.
    [[nodiscard]] std::vector<WorkingTurnWithUser>
    getWorkingTurns(Connection& connection, const WorkingTurnFilters& filters = {}) const;
    [[nodiscard]] WatchQuery<std::vector<WorkingTurnWithUser>>
    watchWorkingTurns(const WorkingTurnFilters& filters) const;
    void upsertWorkingTurn(Connection& connection, const WorkingTurnsCompanion& companion) const;
    int deleteWorkingTurn(Connection& connection, const QString& id) const;
};

} // namespace brixo
