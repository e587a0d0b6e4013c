/*
 * Runs the factory reset without a screen and checks the order of its steps, the state it reports
 * and what is left afterwards. Each test starts with filled tables, an avatars folder and stored
 * preferences, signs in as a server or a client PC, and waits for `reset.run()` to finish. The
 * order is read from `s.steps`, which the scope's callbacks fill, and the remains from the
 * database and the scope's folder.
 */
#include "admin_tools_fixture.h"
#include "core/exceptions/app_exception.h"
#include "data/daos/every_table_rows.h"
#include "data/database/wait_for_task.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

class FactoryResetTest : public ::testing::Test {
protected:
    FactoryResetTest() {
        s.db.run([](Connection& c) { fillEveryTable(c); });
        QDir(s.folder.path()).mkpath(QStringLiteral("avatars"));
        s.storePreferences();
    }

    [[nodiscard]] qint64 rows(const char* table) { return s.db.count(QString::fromLatin1(table)); }
    void expectFactoryState() {
        EXPECT_FALSE(s.auth.userNow().has_value());
        EXPECT_EQ(s.mode.mode(), SyncOperationMode::local);
        const std::map<QString, qint64> counts = s.db.run([](Connection& c) { return tableCounts(c); });
        for (const auto& [table, count] : counts) {
            // A reset database is not wholly empty: 16 expense categories and 3 payment methods
            // are expected again, and 0 rows in any other table. That includes audit_logs, so the
            // entry of the sign-out is wiped too.
            const qint64 expected = table == u"expense_categories" ? 16 : table == u"payment_methods" ? 3 : 0;
            EXPECT_EQ(count, expected) << table.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(s.dataEntry(QStringLiteral("avatars"))));
        EXPECT_EQ(s.preferenceKeys(), QStringList());
        EXPECT_EQ(s.reset.state(), FactoryReset::Idle);
    }

    AdminToolsScope s;
};

// A server PC: signed out (audited), server stopped, local mode, and only then the first delete; the state
// is busy meanwhile and idle again after.
TEST_F(FactoryResetTest, OnAServerPcSignsOutStopsTheServerThenWipes) {
    s.signInAdmin();
    s.server.running = true;
    std::vector<int> states;
    // Connected before the run, since the change to busy would otherwise be missed. The state is
    // read at each signal, which gives the sequence and not just the end.
    QObject::connect(&s.reset, &FactoryReset::stateChanged, [&] { states.push_back(s.reset.state()); });
    waitForTask(s.reset.run());

    // The first entry has this wording only if the last audit row was a logout when the server was
    // stopped, so it proves the order of sign-out and stop.
    EXPECT_EQ(s.steps, (QStringList{"stop after the sign-out's audit", "mode local", "delete", "reload"}));
    EXPECT_EQ(states, (std::vector<int>{FactoryReset::Busy, FactoryReset::Idle}));
    EXPECT_FALSE(s.server.isRunning());
    expectFactoryState();
}

// A client PC empties its replica; the server hears nothing after the sign-out's disconnect.
TEST_F(FactoryResetTest, OnAClientPcEmptiesTheReplicaAndTellsTheServerNothing) {
    s.mode.setClientMode();
    s.client.setState(SyncClientState::connected);
    // In client mode the sign-in is answered by the sync client, so the user comes from this map
    // and needs no row added here.
    s.client.answer = QVariantMap{{"success", true},
                                  {"user", QVariantMap{{"id", "r1"},
                                                       {"name", "rosa"},
                                                       {"role", "admin"},
                                                       {"modules", QStringList{"settings"}}}}};
    s.login(QStringLiteral("rosa"), QStringLiteral("secret"));
    ASSERT_TRUE(s.auth.userNow().has_value());
    // Switching to client mode was noted as a step as well; clearing leaves only those of the
    // reset.
    s.steps.clear();

    waitForTask(s.reset.run());

    EXPECT_EQ(s.client.calls.last(), QStringLiteral("disconnect"));
    EXPECT_EQ(s.client.calls.count(QStringLiteral("disconnect")), 1);
    EXPECT_EQ(s.steps, (QStringList{"mode local", "delete", "reload"}));
    expectFactoryState();
}

// A wipe that fails is the state and the caller's error; the sign-out, the stop and the mode stay done and
// nothing of the data is lost.
TEST_F(FactoryResetTest, AFailingWipeIsTheStateAndTheErrorWithTheFirstStepsDone) {
    s.signInAdmin();
    s.server.running = true;
    s.db.execute(QStringLiteral("CREATE TRIGGER keep_currencies BEFORE DELETE ON currencies "
                                "BEGIN SELECT RAISE(ABORT, 'currencies are kept'); END"));
    std::map<QString, qint64> before = s.db.run([](Connection& c) { return tableCounts(c); });
    // The sign-out is audited before the wipe starts, and stays.
    ++before[QStringLiteral("audit_logs")];
    try {
        waitForTask(s.reset.run());
        FAIL() << "no failure raised";
    } catch (const AppException& error) {
        EXPECT_EQ(error.kind(), AppException::Kind::Unknown);
        EXPECT_TRUE(error.detail().contains(QStringLiteral("currencies are kept")));
    }
    EXPECT_EQ(s.reset.state(), FactoryReset::Failed);
    EXPECT_TRUE(s.reset.errorText().contains(QStringLiteral("currencies are kept")));
    EXPECT_FALSE(s.auth.userNow().has_value());
    EXPECT_FALSE(s.server.isRunning());
    EXPECT_EQ(s.mode.mode(), SyncOperationMode::local);
    // No "reload" follows "delete", because the failure ends the run there.
    EXPECT_EQ(s.steps, (QStringList{"stop after the sign-out's audit", "mode local", "delete"}));
    EXPECT_EQ(s.db.run([](Connection& c) { return tableCounts(c); }), before);
    // The folder and the three preference keys are still there, so a wipe that fails in the
    // database has not touched the files.
    EXPECT_TRUE(QFileInfo::exists(s.dataEntry(QStringLiteral("avatars"))));
    EXPECT_EQ(s.preferenceKeys().size(), 3);
}

} // namespace
} // namespace brixo::test
