/*
 * Runs the custom actions on users, turns, fixed expenses, expenses, audit logs, settings and
 * currencies, and checks the answer, the reported row changes and the rows left behind. Two
 * parameterised suites work from tables, one of commands that must succeed with given changes and
 * one of refusals that must write nothing. The plain tests cover what a table row cannot, such as
 * several commands in a row or a stored value read back. The fixture's constructor seeds the rows
 * for each test, and the expected ids and texts rely on that seed.
 */
#include "action_test.h"
#include "core/l10n/l10n.h"
#include "core/security/password_hasher.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace brixo {
namespace {

using test::Executed;
using test::RefusalCase;

// User u1 "Ana" (password "secreto", modules pos and dashboard, area a1) with the open turn t1; user u2
// "Beto"; fixed expense fe1; expenses of 10 and 5 far apart; one audit entry from 1970 and one from now;
// currency USD.
class AdminActionsTest : public test::ActionTest {
protected:
    AdminActionsTest() {
        // The setting outlives the fixture, so the destructor puts English back; otherwise later
        // tests in the same process would run in Spanish.
        setCurrentLanguage(AppLanguage::es);
        test::DaoTestDatabase& db = m_db;
        db.addUser("u1", "Ana");
        db.addUser("u2", "Beto");
        // Stored hashed, because login and verifyPassword compare the plain text of a command with
        // a stored hash.
        db.execute("UPDATE users SET password = ? WHERE id = 'u1'", {PasswordHasher::hash("secreto")});
        db.execute("INSERT INTO permissions (id, user_id, module) VALUES ('pm1', 'u1', 'pos'), "
                   "('pm2', 'u1', 'dashboard')");
        db.addArea("a1");
        db.addArea("a2");
        db.execute("INSERT INTO user_areas (id, user_id, area_id) VALUES ('ua1', 'u1', 'a1')");
        // The turn stays open: closeTurn needs an open one, and openTurn is refused for as long as
        // it is there.
        db.addWorkingTurn("t1", "u1");
        db.execute("INSERT INTO fixed_expenses (id, category, description, amount, user_id, frequency, "
                   "frequency_interval, schedule_data, active, created_at) "
                   "VALUES ('fe1', 'Renta', 'Local', 500, 'u1', 'monthly', 1, '{}', 1, 1700000000)");
        // The second expense lies 100 million seconds after the first, about three years, so a
        // range of a few seconds around e1 cannot reach it.
        db.execute(
            "INSERT INTO expenses (id, category, description, amount, user_id, created_at) VALUES "
            "('e1', 'Luz', 'Recibo', 10, 'u1', 1700000000), ('e2', 'Agua', 'Recibo', 5, 'u1', 1800000000)");
        // al2 is dated by the database clock, so pruning by age removes al1 and keeps al2 on
        // whatever day the test runs.
        db.execute("INSERT INTO audit_logs (id, action, entity_type, created_at) VALUES "
                   "('al1', 'create', 'product', 1000), ('al2', 'create', 'product', strftime('%s', 'now'))");
        db.execute("INSERT INTO currencies (id, code, name, exchange_rate, symbol, is_base) "
                   "VALUES ('c1', 'USD', 'Dólar', 1, '$', 1)");
    }
    ~AdminActionsTest() override { setCurrentLanguage(AppLanguage::en); }

    Executed execute(const QString& entityType, const QString& action, const std::optional<QString>& id,
                     const Json& data) {
        return run(entityType, action, id, data);
    }
};

// One row of the success table. An absent resultId expects an answer without an id, which differs
// from an empty text, where the answer has an id and it is empty. Empty changes also mean that the
// result must have no sequence number.
struct AdminCase {
    const char* name;
    QString entityType;
    QString action;
    std::optional<QString> entityId;
    Json data;
    std::optional<QString> resultId; // "$new": a new id
    std::vector<QString> changes;    // "$id": the result's id
};

// Joins the seeded fixture with a table row, so each row runs as its own test and no case sees the
// changes of another.
class AdminActionCases : public AdminActionsTest, public testing::WithParamInterface<AdminCase> {};

TEST_P(AdminActionCases, AnswerWithTheirRowAndReportItsChanges) {
    const AdminCase& c = GetParam();
    const Executed executed = execute(c.entityType, c.action, c.entityId, c.data);
    ASSERT_TRUE(executed.result.success()) << executed.result.errorMessage().value_or("").toStdString();
    // A missing id becomes "(none)" on both sides of the comparison, so it cannot be mistaken for
    // an empty one: deleteOldLogs answers with no id, an existing currency with "".
    const QString id = executed.result.resultEntityId().value_or("(none)");
    // An empty optional never equals a value, so a case without a resultId goes to the else
    // branch.
    if (c.resultId == "$new") {
        EXPECT_FALSE(id.isEmpty());
    } else {
        EXPECT_EQ(id, c.resultId.value_or("(none)"));
    }
    // The id from the answer fills in "$id", so for createLog the expected text becomes "update
    // auditLog " and the new id. On a mismatch the actual changes are printed.
    EXPECT_TRUE(test::sameChanges(executed.changes, c.changes, id))
        << QStringList(executed.changes.begin(), executed.changes.end()).join(", ").toStdString();
    // A result has a sequence number exactly when the command changed rows: login, verifyPassword
    // and an already existing currency have none.
    EXPECT_EQ(executed.result.seq().has_value(), !c.changes.empty());
    EXPECT_FALSE(test::carriesPassword(executed));
}

// replaceModules gets "pos" twice and must still succeed with one user change. Replacing area a1
// by a2 reports three changes in this order: the user, the removed link ua1, and the new link,
// whose id is made by the command and so is matched with a star. The fixed expense actions name
// their row by "id" in the data, not by the entity id. A fractional daysToKeep such as 30.9 is
// accepted, and sales may be corrected downwards with a negative amount.
INSTANTIATE_TEST_SUITE_P(
    EachAction, AdminActionCases,
    testing::Values(
        AdminCase{
            "login", "user", "login", std::nullopt, {{"name", "Ana"}, {"password", "secreto"}}, "u1", {}},
        AdminCase{"replaceModules",
                  "user",
                  "replaceModules",
                  "u1",
                  {{"modules", Json::array({"pos", "pos", "reports"})}},
                  "u1",
                  {"update user u1"}},
        AdminCase{"replaceUserAreas",
                  "user",
                  "replaceUserAreas",
                  "u1",
                  {{"areaIds", Json::array({"a2"})}},
                  "u1",
                  {"update user u1", "delete userArea ua1", "update userArea *"}},
        AdminCase{"updateAvatarPath",
                  "user",
                  "updateAvatarPath",
                  "u1",
                  {{"avatarPath", "/a.png"}},
                  "u1",
                  {"update user u1"}},
        AdminCase{"changePassword",
                  "user",
                  "changePassword",
                  "u1",
                  {{"password", "nuevo"}},
                  "u1",
                  {"update user u1"}},
        AdminCase{"verifyPassword", "user", "verifyPassword", "u1", {{"password", "secreto"}}, "u1", {}},
        AdminCase{"closeTurn",
                  "workingTurn",
                  "closeTurn",
                  "t1",
                  {{"declaredCash", 100}, {"closedByUserId", "u1"}},
                  "t1",
                  {"update workingTurn t1"}},
        AdminCase{"updateWorkingTurnSales",
                  "workingTurn",
                  "updateWorkingTurnSales",
                  "t1",
                  {{"amount", -12.5}},
                  "t1",
                  {"update workingTurn t1"}},
        AdminCase{"updateLastGeneratedDate",
                  "fixedExpense",
                  "updateLastGeneratedDate",
                  std::nullopt,
                  {{"id", "fe1"}, {"date", 1700000000000}},
                  "fe1",
                  {"update fixedExpense fe1"}},
        AdminCase{"updateActive",
                  "fixedExpense",
                  "updateActive",
                  std::nullopt,
                  {{"id", "fe1"}, {"active", false}},
                  "fe1",
                  {"update fixedExpense fe1"}},
        AdminCase{"createLog",
                  "auditLog",
                  "createLog",
                  std::nullopt,
                  {{"action", "update"}, {"entityType", "product"}, {"entityId", "p1"}, {"userId", "u1"}},
                  "$new",
                  {"update auditLog $id"}},
        AdminCase{"deleteOldLogs",
                  "auditLog",
                  "deleteOldLogs",
                  std::nullopt,
                  {{"daysToKeep", 30.9}},
                  std::nullopt,
                  {"delete auditLog al1"}},
        AdminCase{"setSetting",
                  "appSetting",
                  "setSetting",
                  std::nullopt,
                  {{"key", "businessName"}, {"value", "Brixo"}},
                  "businessName",
                  {"update appSetting businessName"}},
        AdminCase{"createMissingCurrency",
                  "currency",
                  "createIfNotExists",
                  std::nullopt,
                  {{"code", "EUR"}, {"name", "Euro"}},
                  "$new",
                  {"update currency $id"}},
        AdminCase{"existingCurrency",
                  "currency",
                  "createIfNotExists",
                  std::nullopt,
                  {{"code", "USD"}, {"name", "Otro"}},
                  "",
                  {}}),
    [](const testing::TestParamInfo<AdminCase>& info) { return std::string(info.param.name); });

// Uses the same seed as the success cases, and some refusals depend on it: the open turn t1 blocks
// openTurn, and the stored name "Ana" makes "ana" fail.
class AdminActionRefusals : public AdminActionsTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(AdminActionRefusals, FailWithTheirTextAndWriteNothing) {
    const RefusalCase& c = GetParam();
    const Executed executed = execute(c.entityType, c.action, c.entityId, c.data);
    EXPECT_FALSE(executed.result.success());
    // The whole text is compared, prefix included, so a change from "Bad state: " to "Exception: "
    // fails the case just as new wording would.
    EXPECT_EQ(executed.result.errorMessage().value_or(""), c.error);
    EXPECT_TRUE(executed.changes.empty());
    // Looks in the journal table itself besides the reported changes, so a row written but not
    // reported would be noticed.
    EXPECT_EQ(m_db.count("sync_logs"), 0);
    // The Spanish "Contraseña" in an error text does not count; the search is for the field name
    // "password" and the prefix of a stored hash.
    EXPECT_FALSE(test::carriesPassword(executed));
}

// A wrong name and a wrong password give the same text, so the answer does not tell which of the
// two failed. Names outside the known values, "boss" for a module or "created" for an audit
// action, are refused and named in the text, not replaced by a default. An unreadable date counts
// as an error where the date is required, and a total with a start but no end fails instead of
// running to the present. An unknown action names both its entity type and itself.
INSTANTIATE_TEST_SUITE_P(
    EachRefusal, AdminActionRefusals,
    testing::Values(RefusalCase{"loginComparesNamesExactly",
                                "user",
                                "login",
                                std::nullopt,
                                {{"name", "ana"}, {"password", "secreto"}},
                                "Bad state: Usuario o contraseña incorrectos"},
                    RefusalCase{"loginWithAWrongPassword",
                                "user",
                                "login",
                                std::nullopt,
                                {{"name", "Ana"}, {"password", "Secreto"}},
                                "Bad state: Usuario o contraseña incorrectos"},
                    RefusalCase{"verifyAWrongPassword",
                                "user",
                                "verifyPassword",
                                "u1",
                                {{"password", "x"}},
                                "Bad state: Contraseña incorrecta"},
                    RefusalCase{"moduleIsAValueName",
                                "user",
                                "replaceModules",
                                "u1",
                                {{"modules", Json::array({"boss"})}},
                                "Exception: Field modules is not a value name: boss"},
                    RefusalCase{"areaIdsAreTexts",
                                "user",
                                "replaceUserAreas",
                                "u1",
                                {{"areaIds", Json::array({1})}},
                                "Exception: Field areaIds holds an element that is not a text"},
                    RefusalCase{"unknownUser",
                                "user",
                                "changePassword",
                                "nope",
                                {{"password", "x"}},
                                "Exception: Usuario no encontrado: nope"},
                    RefusalCase{"openWhileATurnIsOpen",
                                "workingTurn",
                                "openTurn",
                                std::nullopt,
                                {{"userId", "u1"}, {"initialCash", 0}},
                                "Exception: Ya hay un turno de caja abierto"},
                    RefusalCase{"closeAnUnknownTurn",
                                "workingTurn",
                                "closeTurn",
                                "nope",
                                {{"declaredCash", 0}, {"closedByUserId", "u1"}},
                                "Exception: Turno no encontrado: nope"},
                    RefusalCase{"salesOfAnUnknownTurn",
                                "workingTurn",
                                "updateWorkingTurnSales",
                                "nope",
                                {{"amount", 1}},
                                "Exception: Turno no encontrado: nope"},
                    RefusalCase{"unknownFixedExpense",
                                "fixedExpense",
                                "updateActive",
                                std::nullopt,
                                {{"id", "nope"}, {"active", true}},
                                "Exception: Gasto fijo no encontrado: nope"},
                    RefusalCase{"generatedDateIsRequired",
                                "fixedExpense",
                                "updateLastGeneratedDate",
                                std::nullopt,
                                {{"id", "fe1"}, {"date", "someday"}},
                                "Exception: Field date is not a date"},
                    RefusalCase{"totalNeedsItsEnd",
                                "expense",
                                "getTotalExpensesByDateRange",
                                std::nullopt,
                                {{"start", 0}},
                                "Exception: Field end is required"},
                    RefusalCase{"auditActionIsAValueName",
                                "auditLog",
                                "createLog",
                                std::nullopt,
                                {{"action", "created"}, {"entityType", "product"}},
                                "Exception: Field action is not a value name: created"},
                    RefusalCase{"unknownAction",
                                "appSetting",
                                "set",
                                std::nullopt,
                                {{"key", "k"}, {"value", "v"}},
                                "Unsupported operation: Unknown appSetting custom action: set"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(AdminActionsTest, LoginAnswersWithTheUserAndItsModulesWithoutPassword) {
    const Executed executed =
        execute("user", "login", std::nullopt, {{"name", "Ana"}, {"password", "secreto"}});
    ASSERT_TRUE(executed.result.success());
    const Json& user = *executed.result.resultData();
    EXPECT_EQ(user["id"], "u1");
    EXPECT_EQ(user["name"], "Ana");
    // JSON arrays compare in order, so the modules must come back as they were seeded, pos before
    // dashboard.
    EXPECT_EQ(user["modules"], Json::array({"pos", "dashboard"}));
    EXPECT_FALSE(user.contains("password"));
}

// The new password is stored hashed and answered nowhere: the result does not echo the command's data.
TEST_F(AdminActionsTest, ChangedPasswordSignsInAndIsNotEchoed) {
    const Executed changed = execute("user", "changePassword", "u1", {{"password", "nuevo"}});
    ASSERT_TRUE(changed.result.success());
    // carriesPassword looks for the field name and the hash prefix, not for a particular password,
    // so the plain text needs its own search.
    EXPECT_EQ(changed.written.find("nuevo"), std::string::npos);
    // The new password must sign in and the old one must fail; together they show that the stored
    // hash was replaced.
    EXPECT_TRUE(
        execute("user", "login", std::nullopt, {{"name", "Ana"}, {"password", "nuevo"}}).result.success());
    EXPECT_FALSE(
        execute("user", "login", std::nullopt, {{"name", "Ana"}, {"password", "secreto"}}).result.success());
    // verifyPassword also receives the password in its data, so its answer is searched for an echo
    // in the same way.
    const Executed verified = execute("user", "verifyPassword", "u1", {{"password", "nuevo"}});
    EXPECT_TRUE(verified.result.success());
    EXPECT_EQ(verified.written.find("nuevo"), std::string::npos);
}

// A sign-in over the older stored form succeeds and leaves the password in the current form.
TEST_F(AdminActionsTest, LoginUpgradesAnOlderStoredPassword) {
    // The older form is "sha256:", the salt, a colon and the hex digest of salt and password
    // joined. Here the salt "sal" and the password "clave" are hashed as "salclave".
    const QByteArray digest = QCryptographicHash::hash("salclave", QCryptographicHash::Sha256).toHex();
    m_db.execute("UPDATE users SET password = ? WHERE id = 'u2'",
                 {QStringLiteral("sha256:sal:") + QString::fromLatin1(digest)});
    const Executed executed =
        execute("user", "login", std::nullopt, {{"name", "Beto"}, {"password", "clave"}});
    ASSERT_TRUE(executed.result.success());
    // The login rewrites the stored password but reports no row change, so it still counts as a
    // command without changes.
    EXPECT_TRUE(executed.changes.empty());
    const SqlValue stored = m_db.scalar("SELECT password FROM users WHERE id = 'u2'");
    EXPECT_TRUE(std::get<QString>(stored).startsWith("pbkdf2:"));
    // This second login is checked against the rewritten hash, which shows that it was made from
    // the right password.
    EXPECT_TRUE(
        execute("user", "login", std::nullopt, {{"name", "Beto"}, {"password", "clave"}}).result.success());
}

// Who closes, opens and logs is the command's signed-in user, whatever the data names.
TEST_F(AdminActionsTest, TurnsAndAuditEntriesRecordTheActingUser) {
    // The acting user is u2 while the data below names u1 and "Ana". The two sources differ on
    // purpose, so the stored columns show which one was used.
    actAs(ActingUser{.id = "u2", .name = "Beto", .role = UserRole::manager});
    // Has to come before openTurn, which is refused while t1 is open.
    ASSERT_TRUE(execute("workingTurn", "closeTurn", "t1", {{"declaredCash", 50}, {"closedByUserId", "u1"}})
                    .result.success());
    const Executed opened = execute("workingTurn", "openTurn", std::nullopt,
                                    {{"userId", "u1"}, {"initialCash", 20}, {"notes", "Mañana"}});
    const Executed logged =
        execute("auditLog", "createLog", std::nullopt,
                {{"action", "login"}, {"entityType", "user"}, {"userId", "u1"}, {"userName", "Ana"}});
    // Stops the test on a failure, because the ids of both results are dereferenced below.
    ASSERT_TRUE(opened.result.success() && logged.result.success());
    EXPECT_TRUE(
        test::sameChanges(opened.changes, {"update workingTurn $id"}, *opened.result.resultEntityId()));

    test::DaoTestDatabase& db = m_db;
    EXPECT_EQ(db.scalar("SELECT closed_by_user_id FROM working_turns WHERE id = 't1'"),
              SqlValue(QStringLiteral("u2")));
    EXPECT_EQ(db.scalar("SELECT opened_by_user_id FROM working_turns WHERE id = ?",
                        {*opened.result.resultEntityId()}),
              SqlValue(QStringLiteral("u2")));
    // Checks id and name in one text. Joining with || gives NULL if either is NULL, so a missing
    // name fails the comparison too.
    EXPECT_EQ(db.scalar("SELECT user_id || '/' || user_name FROM audit_logs WHERE id = ?",
                        {*logged.result.resultEntityId()}),
              SqlValue(QStringLiteral("u2/Beto")));
}

TEST_F(AdminActionsTest, ExpenseTotalCoversItsRangeAndDefaultsOldLogsToNinetyDays) {
    // The range is in milliseconds while the rows are stored in seconds. It runs from one second
    // before e1 (1,700,000,000 s) to one second after, so the 10 is counted and the 5 of e2 is
    // not.
    const Executed total = execute("expense", "getTotalExpensesByDateRange", std::nullopt,
                                   {{"start", 1699999999000}, {"end", 1700000001000}});
    ASSERT_TRUE(total.result.success());
    // The extra parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    EXPECT_EQ(*total.result.resultData(), (Json{{"total", 10.0}}));
    EXPECT_TRUE(total.changes.empty());

    // With empty data the default age applies: the entry from 1970 goes and the one dated now
    // stays.
    const Executed pruned = execute("auditLog", "deleteOldLogs", std::nullopt, Json::object());
    EXPECT_EQ(pruned.changes, std::vector<QString>{"delete auditLog al1"});
    EXPECT_EQ(m_db.count("audit_logs"), 1);
}

} // namespace
} // namespace brixo
