#pragma once

#include "data/repositories/local_writer.h"
#include "data/repositories/working_turn_repository.h"

namespace brixo {

class SyncInterceptor;

// The cash shifts on this PC's database. Opening, closing and the sales total are reported in the write's
// transaction, with the turn as stored.
class LocalWorkingTurnRepository final : public WorkingTurnRepository {
public:
    LocalWorkingTurnRepository(AppDatabase& database, SyncInterceptor& interceptor);

    // Newest start first.
    QCoro::Task<std::vector<WorkingTurn>> getAll() override;
    QCoro::Task<std::optional<WorkingTurn>> getById(QString id) override;
    // Opens a turn for the turn's user, notes and initial cash, started now; refused while one is open.
    // Answers with the new turn's id.
    QCoro::Task<CommandResult> create(WorkingTurn turn) override;
    // Ends the turn now; an unknown or closed turn is refused.
    QCoro::Task<> closeTurn(QString turnId, TurnClosing closing) override;
    // Adds the amount (negative lowers it) and reports the new total; an unknown turn changes nothing.
    QCoro::Task<> updateWorkingTurnSales(QString turnId, double amount) override;
    QCoro::Task<std::optional<WorkingTurn>> getOpenTurn() override;
    WatchStream<std::optional<WorkingTurn>> watchOpenTurn() override;
    WatchStream<std::vector<WorkingTurnWithUser>> watchWorkingTurns(WorkingTurnFilters filters) override;

private:
    AppDatabase& m_database;
    LocalWriter m_writer;
};

} // namespace brixo
