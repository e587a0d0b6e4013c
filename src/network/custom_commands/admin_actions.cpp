/*
 * Carries out the administrative custom actions: working turns, fixed expenses, the expense total,
 * audit entries, settings and currencies. An action reads its fields from the command's data,
 * calls a DAO on the command's connection and returns an outcome that names the rows to refresh or
 * to delete. The add functions at the end put the actions into the table under an entity name and
 * an action name, and addAdminActions gathers them together with the user actions.
 */
#include "network/custom_commands/admin_actions.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/custom_commands/action_input.h"
#include "network/custom_commands/custom_action.h"

namespace brixo {

namespace {

constexpr qint64 secondsPerDay = 86400;
// A double because it is the fallback of a real field; the sum is cut to whole days afterwards.
constexpr double defaultDaysToKeep = 90;

// The usual reply of a write to one row: the same id is the result and the row to refresh.
CustomActionOutcome rowOutcome(EntityType entity, const QString& id) {
    CustomActionOutcome outcome{
        .result = {.entityId = id, .data = std::nullopt}, .deleted = {}, .refreshed = {}};
    addRef(outcome.refreshed, entity, id);
    return outcome;
}

// A write that changed no row names the id it was meant for.
void requireWritten(int rows, EntityType entity, const CustomActionCall& call, const QString& id) {
    // Zero rows is not a failure in itself. If the row is stored, requireStored returns and the
    // action goes on to report success; if it is not, the exception names the id.
    if (rows == 0)
        requireStored(call, entity, id);
}

CustomActionOutcome openTurn(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString userId = actingUserIdOr(call, "userId");
    const double initialCash = requiredReal(data, "initialCash");
    // The fields are read before the DAO runs, so a missing amount stops the command with nothing
    // written. The id of the new turn comes from the DAO, not from the command.
    const QString id = call.database.workingTurnsDao().openWorkingTurn(call.connection, userId, initialCash,
                                                                       data.optionalText("notes"));
    return rowOutcome(EntityType::workingTurn, id);
}

CustomActionOutcome closeTurn(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString id = requiredEntityId(call);
    const double declaredCash = requiredReal(data, "declaredCash");
    const QString closedBy = actingUserIdOr(call, "closedByUserId");
    // The closing time is the clock of the machine that runs the action, not a field of the
    // command.
    call.database.workingTurnsDao().closeWorkingTurn(call.connection, id, QDateTime::currentDateTime(),
                                                     closedBy, data.optionalText("notes"), declaredCash);
    return rowOutcome(EntityType::workingTurn, id);
}

CustomActionOutcome updateWorkingTurnSales(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString id = requiredEntityId(call);
    const int rows = call.database.workingTurnsDao().updateWorkingTurnSales(call.connection, id,
                                                                            requiredReal(data, "amount"));
    // Must follow the write, as it judges the number of rows the write changed.
    requireWritten(rows, EntityType::workingTurn, call, id);
    return rowOutcome(EntityType::workingTurn, id);
}

CustomActionOutcome updateLastGeneratedDate(const CustomActionCall& call) {
    const OperationData data = callData(call);
    // The fixed expense actions take the id from the data's "id" field, where the working turn
    // ones use requiredEntityId.
    const QString id = data.requiredText("id");
    const int rows = call.database.fixedExpensesDao().updateLastGeneratedDate(call.connection, id,
                                                                              requiredDate(data, "date"));
    requireWritten(rows, EntityType::fixedExpense, call, id);
    return rowOutcome(EntityType::fixedExpense, id);
}

CustomActionOutcome updateActive(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString id = data.requiredText("id");
    const int rows =
        call.database.fixedExpensesDao().updateActive(call.connection, id, requiredBoolean(data, "active"));
    // Setting a flag to the value it already has can still succeed here, because an existing row
    // satisfies the check even with a count of zero.
    requireWritten(rows, EntityType::fixedExpense, call, id);
    return rowOutcome(EntityType::fixedExpense, id);
}

CustomActionOutcome getTotalExpensesByDateRange(const CustomActionCall& call) {
    const OperationData data = callData(call);
    // A pure read: the sum travels in the result's data as {"total": ...}, with no entity id and
    // nothing to refresh or delete.
    const double total = call.database.expensesDao().getTotalExpensesByDateRange(
        call.connection, requiredDate(data, "start"), requiredDate(data, "end"));
    return {
        .result = {.entityId = std::nullopt, .data = Json{{"total", total}}}, .deleted = {}, .refreshed = {}};
}

CustomActionOutcome createLog(const CustomActionCall& call) {
    const OperationData data = callData(call);
    // The action must be the exact name of an AuditAction value, or requiredValue throws. The
    // entity type is kept as plain text and is not checked against EntityType. With an acting user
    // the id, name and role come from that user, and "userId" and "userName" in the data are
    // ignored. Without one the id and name fall back to the data, while the role stays empty
    // because no field is read for it.
    const AuditEntry entry{.action = requiredValue<AuditAction>(data, "action"),
                           .entityType = data.requiredText("entityType"),
                           .entityId = data.optionalText("entityId"),
                           .details = data.optionalText("details"),
                           .userId = call.actingUser ? std::optional(call.actingUser->id)
                                                     : data.optionalText("userId"),
                           .userName = actingUserNameOr(call, "userName"),
                           .userRole = call.actingUser ? std::optional(call.actingUser->role) : std::nullopt};
    return rowOutcome(EntityType::auditLog, call.database.auditLogsDao().log(call.connection, entry));
}

// The removed entries are reported, so that the replicas drop them too.
CustomActionOutcome deleteOldLogs(const CustomActionCall& call) {
    const OperationData data = callData(call);
    // A fraction of a day is dropped, so 1.9 keeps one day. Without the field the cutoff lies 90 *
    // 86400 = 7776000 seconds back. These are elapsed seconds, so the local hour may differ across
    // a clock change.
    const auto days = static_cast<qint64>(data.real("daysToKeep", defaultDaysToKeep));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-days * secondsPerDay);
    CustomActionOutcome outcome;
    // The ids have to be collected before the delete, since afterwards no row is left to name. The
    // comparison is strict and in whole seconds: an entry made in the very second of the cutoff is
    // not listed.
    for (const SqlRow& row : call.connection.select(
             QStringLiteral("SELECT id FROM audit_logs WHERE created_at < ?"), {before.toSecsSinceEpoch()}))
        outcome.deleted.emplace_back(EntityType::auditLog, dao::textValue(row.value(0)));
    // Takes the same cutoff as the query above; reading the clock again here could delete entries
    // that were not reported.
    call.database.auditLogsDao().deleteOldLogs(call.connection, before);
    return outcome;
}

CustomActionOutcome setSetting(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString key = data.requiredText("key");
    call.database.appSettingsDao().set(call.connection, key, data.requiredText("value"));
    // Settings are identified by their key, so the key stands in for the row id.
    return rowOutcome(EntityType::appSetting, key);
}

// An existing code leaves that currency as it is and gives the empty id, so nothing is reported.
CustomActionOutcome createIfNotExists(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const OperationData& fields = data;
    // Only the code and the name are required. Left out, the rate is 1.0, the symbol "$" and the
    // currency is not a base one.
    CurrenciesCompanion currency =
        CurrenciesCompanion::insert(data.requiredText("code"), data.requiredText("name"),
                                    {.id = {},
                                     .exchangeRate = fields.real("exchangeRate", 1.0),
                                     .symbol = fields.optionalText("symbol").value_or(QStringLiteral("$")),
                                     .isBase = fields.boolean("isBase", false)});
    const QString id = call.database.currenciesDao().createCurrencyIfNotExists(call.connection, currency);
    return rowOutcome(EntityType::currency, id);
}

} // namespace

// The handlers are found by these two texts, so renaming a C++ function is harmless while changing
// a text changes the command it answers to.
void addWorkingTurnActions(CustomActionTable& table) {
    const QString turn = QStringLiteral("workingTurn");
    table.add(turn, QStringLiteral("openTurn"), openTurn);
    table.add(turn, QStringLiteral("closeTurn"), closeTurn);
    table.add(turn, QStringLiteral("updateWorkingTurnSales"), updateWorkingTurnSales);
}

void addFixedExpenseActions(CustomActionTable& table) {
    const QString fixedExpense = QStringLiteral("fixedExpense");
    table.add(fixedExpense, QStringLiteral("updateLastGeneratedDate"), updateLastGeneratedDate);
    table.add(fixedExpense, QStringLiteral("updateActive"), updateActive);
}

void addExpenseActions(CustomActionTable& table) {
    table.add(QStringLiteral("expense"), QStringLiteral("getTotalExpensesByDateRange"),
              getTotalExpensesByDateRange);
}

void addAuditLogActions(CustomActionTable& table) {
    const QString auditLog = QStringLiteral("auditLog");
    table.add(auditLog, QStringLiteral("createLog"), createLog);
    table.add(auditLog, QStringLiteral("deleteOldLogs"), deleteOldLogs);
}

void addAppSettingActions(CustomActionTable& table) {
    table.add(QStringLiteral("appSetting"), QStringLiteral("setSetting"), setSetting);
}

void addCurrencyActions(CustomActionTable& table) {
    table.add(QStringLiteral("currency"), QStringLiteral("createIfNotExists"), createIfNotExists);
}

void addAdminActions(CustomActionTable& table) {
    addUserActions(table);
    addWorkingTurnActions(table);
    addFixedExpenseActions(table);
    addExpenseActions(table);
    addAuditLogActions(table);
    addAppSettingActions(table);
    addCurrencyActions(table);
}

} // namespace brixo
