#pragma once

#include "data/daos/working_turns_dao.h"
#include "data/models/working_turn_with_user.h"
#include "data/records/working_turn.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

struct TurnClosing {
    QString closedByUserId;
    double declaredCash = 0.0;
    std::optional<QString> notes;
};

// The cash shifts; create opens a turn (refused while one is open).
class WorkingTurnRepository : public ReadOnlyRepository<WorkingTurn> {
public:
    [[nodiscard]] virtual QCoro::Task<CommandResult> create(WorkingTurn turn) = 0;
    [[nodiscard]] virtual QCoro::Task<std::optional<WorkingTurn>> getOpenTurn() = 0;
    [[nodiscard]] virtual WatchStream<std::optional<WorkingTurn>> watchOpenTurn() = 0;
    [[nodiscard]] virtual WatchStream<std::vector<WorkingTurnWithUser>>
    watchWorkingTurns(WorkingTurnFilters filters) = 0;
    [[nodiscard]] virtual QCoro::Task<> closeTurn(QString turnId, TurnClosing closing) = 0;
    // Adds the amount (negative lowers it) to the turn's accumulated sales.
    [[nodiscard]] virtual QCoro::Task<> updateWorkingTurnSales(QString turnId, double amount) = 0;
};

} // namespace brixo
