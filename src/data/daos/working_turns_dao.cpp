/*
 * Records cash shifts as rows of working_turns and lists them joined with the users who opened
 * them. Opening and closing a turn each check the stored state and write within one transaction,
 * and refuse by throwing PlainError. Sales are added to a turn by id, without a look at whether it
 * is still open. The two watch functions return a query that calls the matching read on whatever
 * connection it is given.
 */
#include "data/daos/working_turns_dao.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "data/records/user.h"

#include <QHash>

namespace brixo {

namespace {

// Stored times are whole seconds, so the day's last second stands for 23:59:59.999.
qint64 endOfLocalDay(const QDateTime& day) {
    // The date is taken as the argument shows it and the result is built in local time: 5 March
    // 10:15 gives 5 March 23:59:59, whatever the time of day passed in.
    return QDateTime(day.date(), QTime(23, 59, 59, 999)).toSecsSinceEpoch();
}

} // namespace

// Check and insert share one transaction, so the answer of getOpenWorkingTurn still holds when the
// row is written. The id is generated here and returned to the caller.
QString WorkingTurnsDao::openWorkingTurn(Connection& connection, const QString& userId, double initialCash,
                                         const std::optional<QString>& notes,
                                         const std::optional<QDateTime>& startTime) const {
    return connection.transaction([&] {
        if (getOpenWorkingTurn(connection))
            throw PlainError(currentL10n().sYaHayUnTurnoDeCajaAbierto());
        const QString id = generateUuid();
        insertRow(connection,
                  WorkingTurnsCompanion::insert(userId, startTime.value_or(QDateTime::currentDateTime()),
                                                initialCash, {.id = id, .notes = notes}));
        return id;
    });
}

int WorkingTurnsDao::closeWorkingTurn(Connection& connection, const QString& id, const QDateTime& endTime,
                                      const QString& closedByUserId, const std::optional<QString>& notes,
                                      double declaredCash) const {
    return connection.transaction([&] {
        const auto turn = dao::recordById<WorkingTurnsTable>(connection, id);
        if (!turn)
            throw PlainError(QStringLiteral("Turno no encontrado: ") + id);
        if (turn->endTime)
            throw PlainError(currentL10n().sElTurnoYaEstaCerrado());
        // The end_time condition repeats the check above inside the UPDATE itself, so a turn that
        // is already closed cannot have its closing data overwritten; zero changed rows then
        // becomes an error.
        const int changed =
            updateRows(connection,
                       WorkingTurnsCompanion{.closedByUserId = std::optional<QString>(closedByUserId),
                                             .endTime = std::optional<QDateTime>(endTime),
                                             .declaredCash = std::optional<double>(declaredCash),
                                             .notes = notes},
                       QStringLiteral("id = ? AND end_time IS NULL"), {id});
        if (changed == 0)
            throw PlainError(currentL10n().sElTurnoYaFueCerradoPorOtroUsuario());
        return changed;
    });
}

// The addition happens inside the UPDATE, so no total read earlier can overwrite a newer one: 100
// stored and 25.5 passed gives 125.5, and a negative amount lowers the total. An unknown id
// changes no row and returns 0.
int WorkingTurnsDao::updateWorkingTurnSales(Connection& connection, const QString& id, double amount) const {
    connection.execute(
        QStringLiteral("UPDATE working_turns SET accumulated_sales = accumulated_sales + ? WHERE id = ?"),
        {amount, id});
    return connection.changes();
}

std::optional<WorkingTurn> WorkingTurnsDao::getOpenWorkingTurn(Connection& connection) const {
    return dao::selectRecord<WorkingTurnsTable>(
        connection, QStringLiteral("SELECT * FROM working_turns WHERE end_time IS NULL "
                                   "ORDER BY start_time DESC, id DESC LIMIT 1"));
}

WatchQuery<std::optional<WorkingTurn>> WorkingTurnsDao::watchOpenWorkingTurn() const {
    // The lambda holds a copy of the DAO, so the query stays usable after this object is gone.
    return [dao = *this](Connection& connection) { return dao.getOpenWorkingTurn(connection); };
}

std::vector<WorkingTurnWithUser> WorkingTurnsDao::getWorkingTurns(Connection& connection,
                                                                  const WorkingTurnFilters& filters) const {
    dao::Conditions conditions;
    if (filters.searchQuery && !filters.searchQuery->isEmpty())
        conditions.add(QStringLiteral("users.name LIKE ?"), {dao::containsPattern(*filters.searchQuery)});
    // Three cases: unset lists open and closed turns, true the open ones, false the closed ones.
    if (filters.isOpen)
        conditions.add(*filters.isOpen ? QStringLiteral("working_turns.end_time IS NULL")
                                       : QStringLiteral("working_turns.end_time IS NOT NULL"));
    // The lower bound is the exact instant, unlike the upper one: with both dates at 5 March
    // 10:00, a turn started at 09:00 is left out and one started at 18:00 is listed.
    if (filters.startDate)
        conditions.add(QStringLiteral("working_turns.start_time >= ?"),
                       {filters.startDate->toSecsSinceEpoch()});
    if (filters.endDate)
        conditions.add(QStringLiteral("working_turns.start_time <= ?"), {endOfLocalDay(*filters.endDate)});
    // Both tables have columns of the same name, such as id, so each is selected under its table's
    // prefix, which the two map calls below pass again. The inner join drops a turn whose opener
    // has no users row.
    static const QString select =
        QStringLiteral(
            "SELECT %1, %2 FROM working_turns INNER JOIN users ON users.id = working_turns.opened_by_user_id")
            .arg(dao::prefixedColumns(WorkingTurnsTable::info(), u"working_turns"),
                 dao::prefixedColumns(UsersTable::info(), u"users"));
    const std::vector<SqlRow> rows = connection.select(
        select + conditions.where() + QStringLiteral(" ORDER BY working_turns.start_time DESC"),
        conditions.values());
    std::vector<WorkingTurnWithUser> turns;
    turns.reserve(rows.size());
    // Many turns share an opener, whose row (modules as JSON among it) is read once per emission.
    QHash<QString, User> openers;
    for (const SqlRow& row : rows) {
        WorkingTurn turn = WorkingTurnsTable::map(row, u"working_turns");
        auto opener = openers.constFind(turn.openedByUserId);
        // The iterator is used before the next insert into the hash, which could invalidate it;
        // the list entry gets its own copy of the user.
        if (opener == openers.constEnd())
            opener = openers.insert(turn.openedByUserId, UsersTable::map(row, u"users"));
        turns.push_back({std::move(turn), *opener});
    }
    return turns;
}

WatchQuery<std::vector<WorkingTurnWithUser>>
WorkingTurnsDao::watchWorkingTurns(const WorkingTurnFilters& filters) const {
    // The filters are captured by value, so later changes to the caller's object do not reach the
    // query.
    return
        [dao = *this, filters](Connection& connection) { return dao.getWorkingTurns(connection, filters); };
}

// No check for another open turn is made here, so rows stored this way can leave several open;
// getOpenWorkingTurn picks one of them.
void WorkingTurnsDao::upsertWorkingTurn(Connection& connection,
                                        const WorkingTurnsCompanion& companion) const {
    dao::upsertById(connection, companion);
}

int WorkingTurnsDao::deleteWorkingTurn(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, WorkingTurnsTable::info(), id);
}

} // namespace brixo
