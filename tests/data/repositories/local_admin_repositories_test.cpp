/*
 * Checks that the repositories for working turns, users, payment methods and areas write to a test
 * database, answer with the right CommandResult and journal what was stored. Each test builds its
 * repository from the fixture's database and interceptor, drives it through resultOf where a call
 * must succeed and failureOf where it must be refused, then reads the tables and the journal back.
 * A journal row is compared as text: operation, entity id, JSON payload. Rows seeded directly
 * through db do not show up in the journal counts.
 */
#include "core/l10n/l10n.h"
#include "core/security/password_hasher.h"
#include "data/repositories/local_areas_repository.h"
#include "data/repositories/local_payment_method_repository.h"
#include "data/repositories/local_users_repository.h"
#include "data/repositories/local_working_turn_repository.h"
#include "data/repositories/sync_test_scope.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

using test::failureOf;
using test::resultOf;

// Both timestamps get the same instant, so a new user starts with equal creation and update times.
// The password goes in as plain text; hashing is left to the repository.
User newUser(const QString& id, const QString& name, const QString& password, UserRole role = UserRole::cashier) {
    const QDateTime now = QDateTime::currentDateTime();
    return User{id, name, password, role, std::nullopt, now, now};
}

class LocalAdminRepositoriesTest : public testing::Test {
protected:
    // Fixes the language first, because refusals are compared with currentL10n() texts and the
    // audit details with a Spanish literal.
    void SetUp() override { setCurrentLanguage(AppLanguage::es); }

    test::SyncTestScope scope;
    // Refers into scope, so scope has to stay declared before it.
    test::DaoTestDatabase& db = scope.db;
};

TEST_F(LocalAdminRepositoriesTest, CreatesOfATurnAndAUserAnswerWithTheNewId) {
    LocalWorkingTurnRepository turns(db.app(), scope.interceptor);
    WorkingTurn turn{QStringLiteral("ignored"), QStringLiteral("admin"), std::nullopt, QDateTime::currentDateTime(),
                     std::nullopt, 50.0, 0.0, std::nullopt, QStringLiteral("Mañana")};
    const CommandResult opened = resultOf(turns.create(turn));
    ASSERT_TRUE(opened.resultEntityId());
    EXPECT_EQ(dao::textValue(db.scalar("SELECT id FROM working_turns")), *opened.resultEntityId());
    // The same turn is sent again while the first is still open, and one open turn is enough to
    // refuse it.
    EXPECT_EQ(failureOf(turns.create(turn)).contains(currentL10n().sYaHayUnTurnoDeCajaAbierto()), true);

    LocalUsersRepository users(db.app(), scope.interceptor);
    const CommandResult created = resultOf(users.create(newUser("u1", "Luis", "secreto")));
    EXPECT_EQ(created.resultEntityId(), QStringLiteral("u1"));
    EXPECT_TRUE(created.success());
    EXPECT_EQ(created.commandId(), QString());
}

TEST_F(LocalAdminRepositoriesTest, TurnSalesAddTheAmountAndReportTheNewTotal) {
    db.addWorkingTurn("t1", "admin");
    db.execute("UPDATE working_turns SET accumulated_sales = 100 WHERE id = 't1'");
    LocalWorkingTurnRepository turns(db.app(), scope.interceptor);

    // The amount is signed and added to the stored total: 100 + (-25) = 75. The journal carries
    // that new total, not the -25.
    resultOf(turns.updateWorkingTurnSales("t1", -25));
    EXPECT_DOUBLE_EQ(dao::realValue(db.scalar("SELECT accumulated_sales FROM working_turns")), 75.0);
    EXPECT_EQ(scope.journal("workingTurn"),
              std::vector<QString>{R"(update t1 {"id":"t1","accumulatedSales":75.0})"});

    // An unknown turn is no failure: the call completes, but with no row changed nothing is
    // journalled, so the count stays at 1.
    resultOf(turns.updateWorkingTurnSales("missing", 10));
    EXPECT_EQ(scope.journal("workingTurn").size(), 1u);
}

TEST_F(LocalAdminRepositoriesTest, ClosingATurnReportsTheStoredClosingWithItsAudit) {
    db.addWorkingTurn("t1", "admin");
    LocalWorkingTurnRepository turns(db.app(), scope.interceptor);
    resultOf(turns.closeTurn("t1", TurnClosing{"admin", 120.5, QStringLiteral("cuadra")}));
    // The audit text pads the amount to two decimals (120.50), while the journal payload below
    // keeps the bare number 120.5.
    EXPECT_EQ(dao::textValue(db.scalar("SELECT details FROM audit_logs")), "Efectivo declarado: 120.50");
    const std::vector<QString> journal = scope.journal("workingTurn");
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_TRUE(journal[0].contains(R"("declaredCash":120.5,"notes":"cuadra")")) << journal[0].toStdString();
    // A turn closes once; the second attempt is refused and must leave the journal at one row.
    EXPECT_FALSE(failureOf(turns.closeTurn("t1", TurnClosing{"admin", 1, std::nullopt})).isEmpty());
    EXPECT_EQ(scope.journal("workingTurn").size(), 1u);
}

TEST_F(LocalAdminRepositoriesTest, EditingAPaymentMethodKeepsItsCreationTime) {
    LocalPaymentMethodRepository methods(db.app(), scope.interceptor);
    PaymentMethodModel model{"pm1", "Vales", 1, 2, false, false, true, 3};
    resultOf(methods.create(model));
    // Plants a creation time far from the current one, so an update that rewrote created_at would
    // be noticed.
    db.execute("UPDATE payment_methods SET created_at = 1600000000 WHERE id = 'pm1'");

    model.label = QStringLiteral("Vales de comida");
    const CommandResult updated = resultOf(methods.update(model));
    EXPECT_TRUE(updated.success());
    // An update names no entity in its result, unlike the creates of turns and users above.
    EXPECT_FALSE(updated.resultEntityId());
    EXPECT_EQ(dao::integerValue(db.scalar("SELECT created_at FROM payment_methods WHERE id = 'pm1'")), 1600000000);
    EXPECT_EQ(dao::textValue(db.scalar("SELECT label FROM payment_methods WHERE id = 'pm1'")), "Vales de comida");

    resultOf(methods.deleteById("pm1"));
    const std::vector<QString> journal = scope.journal("paymentMethod");
    // One row each for the create, the update and the delete, in call order; the SQL change of
    // created_at adds none.
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_TRUE(journal[1].startsWith(R"(update pm1 {"id":"pm1","label":"Vales de comida")"));
    EXPECT_EQ(journal[2], "delete pm1 {}");
    EXPECT_EQ(db.count("audit_logs"), 0);
}

TEST_F(LocalAdminRepositoriesTest, UsersKeepTheirPasswordAcrossAnEditAndNeverStoreItPlain) {
    LocalUsersRepository users(db.app(), scope.interceptor);
    resultOf(users.create(newUser("u1", "Luis", "secreto")));
    const std::optional<User> stored = resultOf(users.getById("u1"));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(PasswordHasher::isPlaintext(stored->password));

    // The copy carries the already hashed password back into update. Login with the original text
    // works only if that hash is kept as it is and not hashed a second time.
    resultOf(users.update(stored->copyWith({.name = QStringLiteral("Luis P."), .role = UserRole::manager})));
    const std::optional<User> signedIn = resultOf(users.login("Luis P.", "secreto"));
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->role, UserRole::manager);
    // Not even the hash may leave through the journal, so each user row is searched for the stored
    // value.
    for (const QString& row : scope.journal("user"))
        EXPECT_FALSE(row.contains(stored->password)) << row.toStdString();
}

TEST_F(LocalAdminRepositoriesTest, ModulesAvatarAndAreasAreReportedAsStoredWithoutAudit) {
    db.addUser("u1", "Luis");
    db.addArea("a1");
    db.addArea("a2");
    LocalUsersRepository users(db.app(), scope.interceptor);

    // pos is given twice on purpose: the stored list keeps one entry per module, in order of first
    // appearance.
    resultOf(users.replaceModules("u1", {BrixoModules::pos, BrixoModules::comandas, BrixoModules::pos}));
    resultOf(users.updateAvatarPath("u1", QStringLiteral("avatars/u1.png")));
    const std::vector<QString> userRows = scope.journal("user");
    ASSERT_EQ(userRows.size(), 2u);
    EXPECT_TRUE(userRows[0].contains(R"("modules":["pos","comandas"])")) << userRows[0].toStdString();
    EXPECT_TRUE(userRows[1].contains(R"("avatarPath":"avatars/u1.png")")) << userRows[1].toStdString();

    resultOf(users.replaceUserAreas("u1", {"a1", "a2"}));
    // Replacing areas removes every old link before creating the new ones, even for a2, which is
    // in both sets. That gives 2 creates, then 2 deletes and 1 create: 5 rows. Link rows are
    // identified as user:area.
    resultOf(users.replaceUserAreas("u1", {"a2"}));
    const std::vector<QString> areaRows = scope.journal("userArea");
    ASSERT_EQ(areaRows.size(), 5u);
    EXPECT_TRUE(areaRows[0].startsWith("create ") && areaRows[1].startsWith("create "));
    EXPECT_EQ(areaRows[2], "delete u1:a1 {}");
    EXPECT_EQ(areaRows[3], "delete u1:a2 {}");
    EXPECT_TRUE(areaRows[4].startsWith("create ") && areaRows[4].contains(R"("areaId":"a2")"));
    EXPECT_EQ(db.count("audit_logs"), 0);

    // A password change adds no user row, so the count remains the 2 from modules and avatar.
    resultOf(users.changePassword("u1", "nueva"));
    EXPECT_EQ(scope.journal("user").size(), 2u);
}

TEST_F(LocalAdminRepositoriesTest, AreaWritesAreReportedWithoutAuditAndAnAreaInUseStays) {
    db.addUser("u1");
    LocalAreasRepository areas(db.app(), scope.interceptor);
    const QDateTime now = QDateTime::currentDateTime();
    const CommandResult created = resultOf(
        areas.create(Area{"a1", "Cocina", std::nullopt, 57000, std::nullopt, true, now, now}));
    EXPECT_FALSE(created.resultEntityId());
    EXPECT_EQ(scope.journal("area"),
              std::vector<QString>{
                  R"(create a1 {"id":"a1","name":"Cocina","description":null,"iconCode":57000,"colorValue":null,"active":true})"});

    // Builds the chain the comanda row points to: turn t1, tab c1 and pre-sale p1 on that tab. The
    // comanda then ties area a1 to them, which is what blocks the deletion.
    db.addWorkingTurn("t1", "u1");
    db.addCartInstance("c1", "u1");
    db.addPreSale("p1", "c1");
    db.execute("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) VALUES ('k1', 'a1', 'p1', 't1', 'pendiente')");
    EXPECT_TRUE(failureOf(areas.deleteById("a1")).contains(currentL10n().sNoSePuedeEliminarElAreaPorqueTiene()));
    EXPECT_EQ(db.count("areas"), 1);
    // The one row is still the create; the refused delete added nothing.
    EXPECT_EQ(scope.journal("area").size(), 1u);
    EXPECT_EQ(db.count("audit_logs"), 0);
}

} // namespace
} // namespace brixo
