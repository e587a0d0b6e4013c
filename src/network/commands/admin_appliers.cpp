/*
 * Turns operations on fixed expenses, user areas and audit logs into database writes.
 * registerAdminAppliers sets one applier for each of these entity types; an applier works on the
 * connection it is handed, and writes build their values from the operation's data, with defaults
 * for many absent fields. The appliers for fixed expenses and user areas keep a reference to the
 * database, which must therefore outlive the operations object.
 */
#include "network/commands/admin_appliers.h"

#include "data/app_database/app_database.h"
#include "data/models/schedule_data.h"
#include "network/commands/acting_user.h"
#include "network/commands/database_operations.h"
#include "network/commands/operation_data.h"
#include "network/commands/shared_row_rules.h"
#include "network/commands/upsert_applier.h"

namespace brixo {

namespace {

FixedExpensesCompanion fixedExpenseOf(const QString& id, const OperationData& data) {
    // Read first because the default schedule depends on it: data with neither frequency nor
    // scheduleData gives a monthly expense with the default schedule for monthly.
    const FixedExpenseFrequency frequency =
        fixedExpenseFrequencyFromDbValue(data.optionalText("frequency").value_or(QStringLiteral("monthly")));
    FixedExpensesCompanion row;
    row.id = id;
    row.category = data.optionalText("category").value_or(QStringLiteral("Otro"));
    // The description and the user id are the two fields read as required; they get no default
    // here.
    row.description = data.requiredText("description");
    row.amount = data.real("amount", 0.0);
    row.userId = data.requiredText("userId");
    row.frequency = frequency;
    row.frequencyInterval = data.integer("frequencyInterval", 1);
    row.scheduleData = data.optionalText("scheduleData").value_or(ScheduleData::defaultFor(frequency).toJson());
    // This date and the end date stay empty when absent, unlike createdAt, which falls back to the
    // current time.
    row.lastGeneratedDate = data.date("lastGeneratedDate");
    row.endDate = data.date("endDate");
    row.active = data.boolean("active", true);
    row.createdAt = data.date("createdAt").value_or(QDateTime::currentDateTime());
    return row;
}

// Who acted is the acting user's when there is one: a client's data cannot speak for another user.
AuditLogsCompanion auditLogOf(const QString& id, const OperationData& data,
                              const ActingUserContext& context) {
    AuditLogsCompanion row;
    row.id = id;
    // An entry that names no action is logged as a create.
    row.action = data.enumName<AuditAction>("action").value_or(AuditAction::create);
    row.entityType = data.optionalText("entityType").value_or(QString());
    row.entityId = data.optionalText("entityId");
    row.details = data.optionalText("details");
    // Id, name and role come from the same source, never mixed: with an acting user, all three
    // values in the data are ignored.
    if (const std::optional<ActingUser> user = context.actingUser()) {
        row.userId = std::optional(user->id);
        row.userName = std::optional(user->name);
        row.userRole = std::optional(user->role);
    } else {
        // With nobody signed in, the data is the only source, and what it lacks stays empty.
        row.userId = data.optionalText("userId");
        row.userName = data.optionalText("userName");
        row.userRole = data.enumName<UserRole>("userRole");
    }
    row.createdAt = data.lenientDate("createdAt").value_or(QDateTime::currentDateTime());
    return row;
}

// A delete names the row by its id or by "<userId>:<areaId>"; a write replaces all of a user's areas.
DatabaseOperations::Applier userAreaApplier(AppDatabase& database) {
    return [&database](Connection& connection, const Operation& operation, const ActingUserContext&) {
        const QString& entityId = operation.entityId();
        if (operation.type() == OperationType::delete_) {
            // The split is at the first colon: "u1:a5" removes area a5 from user u1, while "r7"
            // deletes the row with that id.
            const qsizetype at = entityId.indexOf(QLatin1Char(':'));
            if (at < 0)
                dao::deleteById(connection, UserAreasTable::info(), entityId);
            else
                connection.execute(QStringLiteral("DELETE FROM user_areas WHERE user_id = ? AND area_id = ?"),
                                   {entityId.left(at), entityId.mid(at + 1)});
            return;
        }
        // A write without data, or without a userId in it, changes nothing and raises no error.
        if (!operation.data())
            return;
        const OperationData data(*operation.data());
        if (const std::optional<QString> userId = data.optionalText("userId"))
            database.usersDao().replaceUserAreas(connection, *userId, data.textList("areaIds"));
    };
}

} // namespace

void registerAdminAppliers(DatabaseOperations& operations, AppDatabase& database) {
    // upsertApplier takes a delete function and a write function, in that order.
    operations.setApplier(EntityType::fixedExpense,
                          upsertApplier(
                              [&database](Connection& c, const QString& id) {
                                  database.fixedExpensesDao().deleteFixedExpense(c, id);
                              },
                              [&database](Connection& c, const QString& id, const OperationData& data) {
                                  database.fixedExpensesDao().upsertFixedExpense(c, fixedExpenseOf(id, data));
                              }));
    operations.setApplier(EntityType::userArea, userAreaApplier(database));
    operations.setApplier(
        EntityType::auditLog,
        upsertApplier<MissingId::useEntityId>(
            [](Connection& c, const QString& id) { dao::deleteById(c, AuditLogsTable::info(), id); },
            [](Connection& c, const QString& id, const OperationData& data, const ActingUserContext& user) {
                // This write function takes the acting user as a fourth argument, which the fixed
                // expense one leaves out, because auditLogOf records who acted.
                upsertRow(c, auditLogOf(id, data, user));
            }));
}

} // namespace brixo
