/*
 * Keeps the cash shifts in this PC's database, with reads and writes taking separate paths. Reads
 * run a DAO query directly on the database, and the watch methods wrap the DAO's watch queries as
 * streams. Writes go through the LocalWriter, whose body changes the row, reads it back on the
 * same connection and returns a Capture that is recorded before the transaction commits. The
 * operations built here for closing and sales carry only the fields those writes touch, plus the
 * id.
 */
#include "data/repositories/local_working_turn_repository.h"

#include "data/app_database/app_database.h"
#include "data/records/json_value.h"
#include "data/repositories/local_writer.h"
#include "network/commands/sync_date.h"
#include "network/interceptor/sync_interceptor.h"

namespace brixo {

namespace {

const QString entityType = QStringLiteral("workingTurn");

std::optional<WorkingTurn> storedTurn(Connection& connection, const QString& id) {
    return dao::recordById<WorkingTurnsTable>(connection, id);
}

// Fixed notation with two decimals, so 1500.5 gives "1500.50" and never an exponent.
QString cashText(double amount) {
    return QString::number(amount, 'f', 2);
}

// The closing as stored: the end time, who closed the turn, the declared cash and the notes.
Capture turnClosed(const WorkingTurn& turn) {
    // Holds its own copy of the turn, because the recorder runs this step after the write's body
    // has returned and its local row is gone.
    return [turn](CaptureRecorder& recorder) {
        // A turn without declared cash is audited as "0.00", while the operation below passes on
        // the optional itself.
        recorder.logAudit(AuditAction::closeWorkingTurn, turn.id, entityType,
                          QStringLiteral("Efectivo declarado: ") + cashText(turn.declaredCash.value_or(0)));
        recorder.route(capturedOperation(OperationType::update, entityType, turn.id,
                                         Json::object({{"id", toJsonValue(turn.id)},
                                                       {"endTime", syncDateJson(turn.endTime)},
                                                       {"closedByUserId", toJsonValue(turn.closedByUserId)},
                                                       {"declaredCash", toJsonValue(turn.declaredCash)},
                                                       {"notes", toJsonValue(turn.notes)}})));
    };
}

// Carries the total, not the amount added: with 120 stored and an amount of -20, the operation
// holds 100.
Capture turnSalesChanged(const WorkingTurn& turn) {
    return routeOperations(
        {capturedOperation(OperationType::update, entityType, turn.id,
                           Json::object({{"id", toJsonValue(turn.id)},
                                         {"accumulatedSales", toJsonValue(turn.accumulatedSales)}}))});
}

} // namespace

LocalWorkingTurnRepository::LocalWorkingTurnRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_database(database)
    , m_writer(database, interceptor) {}

QCoro::Task<std::vector<WorkingTurn>> LocalWorkingTurnRepository::getAll() {
    // The DAO answers each turn joined with its user; only the turn is moved out, in the DAO's
    // order.
    auto read = [this](Connection& connection) {
        std::vector<WorkingTurn> turns;
        for (WorkingTurnWithUser& entry : m_database.workingTurnsDao().getWorkingTurns(connection))
            turns.push_back(std::move(entry.workingTurn));
        return turns;
    };
    co_return co_await m_database.database().run(std::move(read));
}

QCoro::Task<std::optional<WorkingTurn>> LocalWorkingTurnRepository::getById(QString id) {
    auto read = [id](Connection& connection) { return storedTurn(connection, id); };
    co_return co_await m_database.database().run(std::move(read));
}

QCoro::Task<CommandResult> LocalWorkingTurnRepository::create(WorkingTurn turn) {
    auto open = [this, &turn](Connection& connection) {
        // Only the opening user, the initial cash and the notes are taken from the caller's turn.
        // Its id is ignored, and the one the DAO returns is both reported and answered.
        const QString id = m_database.workingTurnsDao().openWorkingTurn(connection, turn.openedByUserId,
                                                                        turn.initialCash, turn.notes);
        return Reported<QString>{id, m_writer.interceptor().syncWorkingTurnOpen(id)};
    };
    const QString id = co_await m_writer.writeWithResult<QString>(std::move(open));
    co_return localSuccess(id);
}

QCoro::Task<> LocalWorkingTurnRepository::closeTurn(QString turnId, TurnClosing closing) {
    // Taken before the job is handed to the database, so time spent waiting for it does not move
    // the closing time.
    const QDateTime endTime = QDateTime::currentDateTime();
    // The captured references point into this coroutine's frame, which stays alive until the
    // awaited write below has finished.
    auto close = [&](Connection& connection) {
        m_database.workingTurnsDao().closeWorkingTurn(connection, turnId, endTime, closing.closedByUserId,
                                                      closing.notes, closing.declaredCash);
        // Stays empty when the row cannot be read back; the writer then records nothing but still
        // commits.
        Capture capture;
        if (const std::optional<WorkingTurn> turn = storedTurn(connection, turnId))
            capture = turnClosed(*turn);
        return capture;
    };
    co_await m_writer.write(std::move(close));
}

QCoro::Task<> LocalWorkingTurnRepository::updateWorkingTurnSales(QString turnId, double amount) {
    auto add = [this, &turnId, amount](Connection& connection) {
        m_database.workingTurnsDao().updateWorkingTurnSales(connection, turnId, amount);
        Capture capture;
        // Read after the update on the same connection, so the report holds the total just
        // written.
        if (const std::optional<WorkingTurn> turn = storedTurn(connection, turnId))
            capture = turnSalesChanged(*turn);
        return capture;
    };
    co_await m_writer.write(std::move(add));
}

QCoro::Task<std::optional<WorkingTurn>> LocalWorkingTurnRepository::getOpenTurn() {
    auto read = [this](Connection& connection) {
        return m_database.workingTurnsDao().getOpenWorkingTurn(connection);
    };
    co_return co_await m_database.database().run(std::move(read));
}

WatchStream<std::optional<WorkingTurn>> LocalWorkingTurnRepository::watchOpenTurn() {
    return databaseStream(m_database.database(), m_database.workingTurnsDao().watchOpenWorkingTurn());
}

WatchStream<std::vector<WorkingTurnWithUser>>
LocalWorkingTurnRepository::watchWorkingTurns(WorkingTurnFilters filters) {
    return databaseStream(m_database.database(), m_database.workingTurnsDao().watchWorkingTurns(filters));
}

} // namespace brixo
