/*
 * Checks the users list, the user editor and the two password forms directly as C++ objects,
 * without their screens. The list model follows the repository, so its tests change data and wait
 * until the row count fits. The forms answer with a saved or a failed signal, whose message is
 * compared. What was really stored is then read from the database or proved by a login.
 */
#include "core/forms/form_group.h"
#include "features/users/password_forms.h"
#include "features/users/user_form.h"
#include "features/users/users_list_model.h"
#include "signal_waits.h"
#include "users_fixture.h"

#include <QAbstractItemModelTester>

namespace brixo {
namespace {

class UsersScreenTest : public test::UsersFixture {
protected:
    // With a1 from the base fixture there are three users, created at 100, 200 and 300. Only u1
    // gets modules and an area, so the others show the empty case. The data is written before the
    // model gets its repositories, and each test starts with the list loaded.
    UsersScreenTest() {
        addUser("u1", "José Pérez", UserRole::cashier, 200);
        addUser("u2", "Marta", UserRole::manager, 300);
        for (const char* module : {"dashboard", "pos", "comandas"})
            scope.db.execute("INSERT INTO permissions (id, user_id, module) VALUES (?, 'u1', ?)",
                             {QString("p-") + module, QString(module)});
        scope.db.addArea("k1", "Cocina");
        scope.db.execute("INSERT INTO user_areas (id, user_id, area_id) VALUES ('l1', 'u1', 'k1')");
        model.setCommands(&commands);
        model.setRepositories(&providers);
        waitForRows(3);
    }

    void waitForRows(int rows) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.rowCount() == rows; }, test::loadedWaitMs))
            << model.rowCount();
    }
    [[nodiscard]] QStringList names() const {
        QStringList names;
        for (const UserViewModel& user : model.users())
            names.append(user.name);
        return names;
    }

    UsersListModel model;
    // Fatal mode aborts the run at the moment the model breaks a rule of Qt's item models, for
    // example by changing rows without announcing it. As a member it is attached before the
    // constructor body loads the first rows.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(UsersScreenTest, ListsNewestFirstAndSearchesNamesOnly) {
    EXPECT_EQ(names(), (QStringList{"Marta", "José Pérez", "Ana Admin"}));
    // Case and accents do not count, so "jose" and "PÉREZ" find the same user. Two spaces are
    // searched as typed and match no name, while an empty query lists everyone. "admin" matches a
    // name, but "manager" is only a role and "pos" only a module, so they find nothing.
    const struct {
        const char* query;
        QStringList names;
    } searches[] = {
        {"jose", {"José Pérez"}},
        {"PÉREZ", {"José Pérez"}},
        {"  ", {}},
        {"admin", {"Ana Admin"}},
        {"manager", {}},
        {"pos", {}},
        {"", {"Marta", "José Pérez", "Ana Admin"}},
    };
    for (const auto& search : searches) {
        SCOPED_TRACE(search.query);
        model.setQuery(search.query);
        // The names are read right after setQuery(), without a wait, so filtering has to be
        // immediate.
        EXPECT_EQ(names(), search.names);
    }
}

TEST_F(UsersScreenTest, RowsCarryModulesAndAreasAndFollowTheRepository) {
    // Row 1 because the list runs from newest to oldest. The index is used only before the save
    // below, since a QModelIndex should not be kept across changes of its model.
    const QModelIndex jose = model.index(1);
    EXPECT_EQ(jose.data(UsersListModel::ModulesSubtitleRole).toString(), "Modules with access: 3");
    EXPECT_EQ(jose.data(UsersListModel::AreaIdsRole).toStringList(), QStringList{"k1"});
    EXPECT_EQ(model.index(0).data(UsersListModel::ModulesSubtitleRole).toString(), "Modules with access: 0");

    // The user is saved through the repository and the model is not told, so the fourth row can
    // only come from the model following the data.
    test::resultOf(users().saveUser(UserActor{"a1", UserRole::admin},
                                    UserSave{std::nullopt, "Nuevo", "x", UserRole::waiter, {}, {}}));
    waitForRows(4);
    EXPECT_TRUE(names().contains("Nuevo"));
}

TEST_F(UsersScreenTest, DeletingOneselfIsRefusedAndChangesNothing) {
    QSignalSpy failures(&model, &UsersListModel::failed);
    model.deleteUser("a1");
    // a1 is the signed-in user. Reading the message also takes it out of the spy, so the isEmpty()
    // check at the end shows that deleting u2 raised no failure.
    EXPECT_EQ(messageOf(failures), "Error: You cannot delete your own user");
    EXPECT_EQ(scope.db.count("users"), 3);

    model.deleteUser("u2");
    waitForRows(2);
    EXPECT_TRUE(failures.isEmpty());
}

using UsersListLifetimeTest = test::UsersFixture;

// The screen's providers can go before its list: a delivery of the users' watch already on its way then
// leaves the list as it was.
TEST_F(UsersListLifetimeTest, ADeliveryAfterTheProvidersWentLeavesTheListAsItWas) {
    // Held by a pointer of its own so that the test can destroy the providers while the model
    // lives on.
    auto shortLived = std::make_unique<RepositoryProviders>(scope.db.app(), scope.interceptor, scope.mode);
    UsersListModel model;
    model.setRepositories(shortLived.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.loading() && model.rowCount() == 1; }, test::loadedWaitMs));
    // Watches run again in the order they started, so this later one hears of the write after the list.
    QObject receiver;
    int deliveries = 0;
    const WatchHandle after = shortLived->usersRepository()->watchUsersWithModules().listen(
        [&deliveries](std::vector<UserWithModules>) { ++deliveries; }, &receiver, [](std::exception_ptr) {});
    // The first delivery is awaited here, so that a count of 2 later can only stem from the write
    // that follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return deliveries == 1; }, test::loadedWaitMs));

    addUser("u1", "José Pérez", UserRole::cashier, 200);
    // The providers go right after the write, before the test waits again. When the second
    // delivery has been counted, the write has been announced, so the list's single row is not
    // just the result of looking too early.
    shortLived.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return deliveries == 2; }, test::loadedWaitMs));
    // The model must drop its pointer when the providers are destroyed, or it would be left
    // dangling.
    EXPECT_EQ(model.repositories(), nullptr);
    EXPECT_EQ(model.rowCount(), 1);
}

class UserEditorTest : public test::UsersFixture {
protected:
    // Waiting for either signal ends the wait at once in both outcomes, and an unexpected failure
    // is printed with its message. The spies are new on each call, so one form can be saved
    // several times in a test.
    void save(bool expectSaved = true) {
        QSignalSpy saved(&form, &UserForm::saved);
        QSignalSpy failed(&form, &UserForm::failed);
        form.submit();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); }, test::loadedWaitMs));
        EXPECT_EQ(!saved.isEmpty(), expectSaved)
            << (failed.isEmpty() ? QString() : failed.front().front().toString()).toStdString();
    }
    // The result is dereferenced unchecked, so the name must be that of a control in the form.
    FormControl& control(const char* name) { return *form.form()->control(QString::fromLatin1(name)); }

    UserForm form;
};

TEST_F(UserEditorTest, ANewUserStartsWithTheCashiersModulesAndSavesItsRolesDefaults) {
    form.setCommands(&commands);
    form.startNew();
    EXPECT_EQ(control("modules").value().toStringList(), (QStringList{"dashboard", "pos", "comandas"}));
    control("name").setValue("Eva");
    form.chooseRole("manager");
    EXPECT_FALSE(form.form()->valid()); // the password is still missing
    control("password").setValue("secreta");
    // Whatever the control holds, the role's defaults are stored.
    control("modules").setValue(QStringList{"settings"});
    ASSERT_TRUE(form.form()->valid());
    save();
    // These are the manager's six modules. "settings", set in the control just before, is not
    // among them.
    EXPECT_EQ(modulesOf(idOf("Eva")),
              (std::vector<QString>{"dashboard", "pos", "comandas", "inventory", "reports", "management"}));
    EXPECT_TRUE(signsIn("Eva", "secreta"));
}

TEST_F(UserEditorTest, EditsStoreTheDefaultsDropAreasAndKeepThePassword) {
    form.setCommands(&commands);
    addUser("w1", "Walter", UserRole::areaWorker, 200);
    // Gives the user a password that can log in, so that the end of the test can show that the
    // edits left it alone.
    test::resultOf(scope.db.app().usersDao().changePassword(scope.db.app().database(), "w1", "vieja"));
    // "settings" is not a default of this role, so its absence after the first save proves that
    // the stored modules were replaced, not added to.
    scope.db.execute("INSERT INTO permissions (id, user_id, module) VALUES ('p1', 'w1', 'settings')");
    scope.db.addArea("k1");

    // An area worker without areas can be saved; its stored modules give way to the role's.
    form.start(
        UpsertUserParam{"w1", {"Walter", std::nullopt, UserRole::areaWorker, {BrixoModules::settings}, {}}});
    EXPECT_TRUE(form.showsAreas());
    save();
    EXPECT_EQ(modulesOf("w1"), std::vector<QString>{"comandas"});

    form.setAreaSelected("k1", true);
    save();
    EXPECT_EQ(areasOf("w1"), std::vector<QString>{"k1"});

    // Areas belong to the area worker role only. Choosing another role hides them, and the save
    // then removes the link to k1 that the previous save had stored.
    form.chooseRole("waiter");
    EXPECT_FALSE(form.showsAreas());
    save();
    EXPECT_TRUE(areasOf("w1").empty());
    EXPECT_EQ(modulesOf("w1"), (std::vector<QString>{"pos", "comandas"}));
    // The password control was never filled in during these edits, which must mean "unchanged" and
    // not "empty".
    EXPECT_TRUE(signsIn("Walter", "vieja"));

    // A taken name is refused and the editor keeps its values.
    control("name").setValue("Ana Admin");
    save(false);
    EXPECT_EQ(control("name").value().toString(), "Ana Admin");
}

class PasswordDialogsTest : public test::UsersFixture {};

TEST_F(PasswordDialogsTest, AnotherUsersPasswordIsTakenAsTyped) {
    addUser("c1", "Caja", UserRole::cashier, 200);
    ChangePasswordForm form;
    // Properties are set by name, as QML would do. A misspelt name would not stop the test here,
    // because setProperty() then just creates a dynamic property on the object.
    form.setProperty("commands", QVariant::fromValue(&commands));
    form.setProperty("userId", "c1");
    QSignalSpy failed(&form, &ChangePasswordForm::failed);
    QSignalSpy saved(&form, &ChangePasswordForm::saved);

    // The two entries match, so only the blank check can refuse them: a password of nothing but
    // spaces counts as empty.
    form.submit("   ", "   ");
    EXPECT_EQ(messageOf(failed), "Password cannot be empty");
    // A trailing space makes the entries differ. When both have it, as in the next submit, it
    // becomes part of the password, and logging in without it fails.
    form.submit("abc", "abc ");
    EXPECT_EQ(messageOf(failed), "Passwords do not match");
    form.submit("abc ", "abc ");
    EXPECT_EQ(messageOf(saved), "Password updated successfully");
    EXPECT_TRUE(signsIn("Caja", "abc "));
    EXPECT_FALSE(signsIn("Caja", "abc"));
}

TEST_F(PasswordDialogsTest, OwnPasswordNeedsEveryFieldAMatchAndTheCurrentOne) {
    OwnPasswordForm form;
    form.setProperty("commands", QVariant::fromValue(&commands));
    form.setProperty("userId", "a1");
    QSignalSpy failed(&form, &OwnPasswordForm::failed);
    QSignalSpy saved(&form, &OwnPasswordForm::saved);

    // The arguments are the current password, the new one and its repetition. Each of the three
    // attempts has just one thing wrong, so each message can be tied to its cause.
    form.submit("clave", "", "nueva");
    EXPECT_EQ(messageOf(failed), "All fields are required");
    form.submit("clave", "nueva", "nueva ");
    EXPECT_EQ(messageOf(failed), "Passwords do not match");
    form.submit("otra", "nueva", "nueva");
    EXPECT_EQ(messageOf(failed), "Invalid credentials");
    // The refused attempts must have left the old password in force.
    EXPECT_TRUE(signsIn("Ana Admin", "clave"));
    form.submit("clave", "nueva ", "nueva ");
    EXPECT_EQ(messageOf(saved), "Password updated successfully");
    EXPECT_TRUE(signsIn("Ana Admin", "nueva "));
}

} // namespace
} // namespace brixo
