/*
 * Follows captures through the interceptor in its three modes. A server journals the audit create
 * and the change inside the transaction and broadcasts them after the commit, a client sends both
 * as commands, and local mode writes just the audit row. Further tests cover failures: those
 * inside the database step undo its rows, while those after the commit leave them in place and are
 * logged or raised. The last test runs writes and reads side by side and checks that stock and
 * journal agree at each point read.
 */
#include "audit_summaries.h"
#include "core/l10n/l10n.h"
#include "data/records/tax.h"
#include "interceptor_fixture.h"
#include "network/commands/entity_json.h"

namespace brixo {
namespace {

using test::InterceptorTest;

// Builds a new tax on each call, and its name and rate give the audit text "IVA - 16.0%".
Tax iva() {
    return {
        .id = "t1", .name = "IVA", .rate = 16.0, .isActive = true, .createdAt = QDateTime::currentDateTime()};
}

TEST_F(InterceptorTest, ServerJournalsTheAuditCreateThenTheChangeAndBroadcastsBothAfterTheCommit) {
    mode.setMode(SyncOperationMode::server);
    EXPECT_EQ(capture(interceptor.syncTax(iva())), "");

    const std::vector<SyncLog> entries = journal();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].entityType, "auditLog");
    EXPECT_EQ(entries[0].opType, "create");
    EXPECT_EQ(entries[0].commandType, "create");
    // Empty for a write made on the server PC itself, as no client connection brought it in.
    EXPECT_FALSE(entries[0].connectionId);
    EXPECT_EQ(test::keysOf(test::payloadOf(entries[0])),
              (std::vector<std::string>{"id", "action", "entityType", "entityId", "details", "userId",
                                        "userName", "userRole", "createdAt"}));
    EXPECT_EQ(test::payloadOf(entries[0])["details"], "IVA - 16.0%");
    // The journalled audit row is the stored one, its time included.
    const std::optional<AuditLog> stored =
        db.run([&](Connection& c) { return db.app().auditLogsDao().getById(c, *entries[0].entityId); });
    // Needed before the dereference below: without a stored row the test has to stop here.
    ASSERT_TRUE(stored);
    EXPECT_EQ(test::payloadOf(entries[0]), auditLogToJson(*stored));
    EXPECT_EQ(entries[1].entityType, "tax");
    EXPECT_EQ(entries[1].entityId, "t1");
    // The server PC's own writes name its signed-in user, as a client's name the connection's.
    for (const SyncLog& entry : entries)
        EXPECT_EQ(entry.userId, "u1");

    ASSERT_EQ(broadcaster.changes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The broadcast carries the journal row's id as its sequence number, so a receiver can
        // place the change in the journal.
        EXPECT_EQ(broadcaster.changes[i].seq, entries[i].id);
        EXPECT_EQ(broadcaster.changes[i].entityType, entries[i].entityType);
        EXPECT_EQ(broadcaster.changes[i].data, test::payloadOf(entries[i]));
        // A second connection already sees both rows: the broadcast follows the commit.
        EXPECT_EQ(broadcaster.changes[i].committedRows, 2);
    }
    EXPECT_EQ(broadcaster.changes[1].type, "create");
}

TEST_F(InterceptorTest, ServerDeleteJournalsAnEmptyPayloadAndBroadcastsAnEmptyMap) {
    mode.setMode(SyncOperationMode::server);
    // The user is read when the capture is made, so signing out has to come first.
    users.signOut();
    EXPECT_EQ(capture(interceptor.syncTaxDelete("t1")), "");

    // Nobody signed in: no audit row and no "auditLog" change, the entity change still goes out.
    EXPECT_EQ(db.count("audit_logs"), 0);
    const std::vector<SyncLog> entries = journal();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].opType, "delete");
    EXPECT_EQ(entries[0].payload, "{}");
    ASSERT_EQ(broadcaster.changes.size(), 1u);
    // The data is an empty object, not null, matching the "{}" in the journal.
    EXPECT_EQ(broadcaster.changes[0].data, Json::object());
    EXPECT_EQ(broadcaster.changes[0].type, "delete");
}

TEST_F(InterceptorTest, ServerBroadcastFailureIsOnlyLoggedAndTheJournalStays) {
    mode.setMode(SyncOperationMode::server);
    broadcaster.failing = true;
    // The result is empty although the broadcast fails: the rows are committed by then, and a
    // caller told of a failure might repeat a write that is already stored.
    EXPECT_EQ(capture(interceptor.syncTax(iva())), "");
    EXPECT_EQ(journal().size(), 2u);
    EXPECT_TRUE(logged("SyncInterceptor: error logging/broadcasting change: Exception: socket gone"));
}

TEST_F(InterceptorTest, LocalWritesOnlyTheAuditRowAndNoneForNobody) {
    setCurrentLanguage(AppLanguage::es);
    // No mode is set in this test, so the fixture's starting mode applies, and it leaves both the
    // journal and the gateway untouched.
    EXPECT_EQ(capture(interceptor.syncTax(iva())), "");
    EXPECT_EQ(db.count("audit_logs"), 1);
    EXPECT_EQ(test::auditSummaries(db, "tax"), QStringList{"Impuesto creado: IVA - 16.0%"});
    EXPECT_EQ(db.count("sync_logs"), 0);
    EXPECT_TRUE(broadcaster.changes.empty());
    EXPECT_TRUE(gateway.sent.empty());

    users.signOut();
    // Without a user the capture still succeeds; it just writes no audit row, so the count stays
    // at the 1 from before.
    EXPECT_EQ(capture(interceptor.syncTax(iva(), true)), "");
    EXPECT_EQ(db.count("audit_logs"), 1);
}

TEST_F(InterceptorTest, ClientSendsTheAuditCreateThenTheChangeAsCommandsWithTheirOwnIds) {
    mode.setMode(SyncOperationMode::client);
    EXPECT_EQ(capture(interceptor.syncTax(iva(), true)), "");

    // The audit row is stored on the client too, next to the command that carries it. The journal
    // stays empty, since only a server numbers changes.
    EXPECT_EQ(db.count("audit_logs"), 1);
    EXPECT_EQ(db.count("sync_logs"), 0);
    ASSERT_EQ(gateway.sent.size(), 2u);
    EXPECT_EQ(gateway.sent[0].entityType(), "auditLog");
    EXPECT_EQ(gateway.sent[0].type(), CommandType::create);
    const Command& change = gateway.sent[1];
    EXPECT_EQ(change.type(), CommandType::update);
    EXPECT_EQ(change.entityType(), "tax");
    EXPECT_EQ(change.entityId(), "t1");
    EXPECT_FALSE(change.customAction());
    EXPECT_EQ((*change.data())["rate"], 16.0);
    EXPECT_TRUE(change.id().startsWith("cmd_"));
    // The audit and the change are separate commands, and a shared id would make their results
    // impossible to tell apart.
    EXPECT_NE(gateway.sent[0].id(), change.id());
}

TEST_F(InterceptorTest, OperationToCommandKeepsEverythingButTheId) {
    const Operation operation = capturedOperation(OperationType::delete_, "customer", "c1");
    const Command command = SyncInterceptor::operationToCommand(operation);
    // 4 characters for "cmd_" and 36 for the part that makes the id unique.
    EXPECT_EQ(command.id().size(), 40);
    EXPECT_TRUE(command.id().startsWith("cmd_"));
    EXPECT_EQ(command.type(), CommandType::delete_);
    EXPECT_EQ(command.entityType(), "customer");
    EXPECT_EQ(command.entityId(), "c1");
    // A delete's missing data stays missing in the command, unlike the journal, where it becomes
    // "{}".
    EXPECT_FALSE(command.data());
    EXPECT_EQ(command.timestamp(), operation.timestamp());
    // The id is made during the conversion, so converting the same operation twice gives two
    // different commands.
    EXPECT_NE(SyncInterceptor::operationToCommand(operation).id(), command.id());
}

TEST_F(InterceptorTest, ClientNeverSendsRelativeChanges) {
    mode.setMode(SyncOperationMode::client);
    // The key alone marks a change as relative. A delta of 0 is held back like one of -2, and the
    // return totals are recognised even though the loop passes them as product updates.
    const std::vector<Json> relative{
        Json{{"id", "p1"}, {"stockDelta", 0}}, Json{{"id", "p1"}, {"stockDelta", -2}},
        Json{{"id", "s1"}, {"returnedTotal", 10.0}}, Json{{"id", "i1"}, {"returnedQuantity", 1}}};
    for (const Json& data : relative) {
        // Holding a change back is not an error: the call completes and the gateway simply sees
        // nothing.
        EXPECT_EQ(failureOf(interceptor.onOperation(
                      capturedOperation(OperationType::update, "product", "p1", data))),
                  "");
        EXPECT_TRUE(gateway.sent.empty()) << data.dump();
    }
    // An absolute stock value has none of those keys and is sent. The gateway is never cleared in
    // this test, so a count of 1 covers the held-back changes as well.
    EXPECT_EQ(failureOf(interceptor.onOperation(capturedOperation(OperationType::update, "product", "p1",
                                                                  Json{{"id", "p1"}, {"stock", 3}}))),
              "");
    EXPECT_EQ(gateway.sent.size(), 1u);
}

TEST_F(InterceptorTest, ClientWithoutGatewayCompletesAfterTheDebugLine) {
    mode.setMode(SyncOperationMode::client);
    // Stands for a client that is not connected. The capture then completes without sending, and
    // the local audit row remains.
    client.gateway = nullptr;
    EXPECT_EQ(capture(interceptor.syncTax(iva())), "");
    EXPECT_EQ(db.count("audit_logs"), 1);
    EXPECT_TRUE(logged("SyncInterceptor: no commandGateway available (not connected)"));
}

TEST_F(InterceptorTest, ClientRefusalRaisesTheServersMessageOrSyncFailed) {
    mode.setMode(SyncOperationMode::client);
    struct Case {
        std::optional<QString> message;
        QString raised;
    };
    for (const Case& c :
         {Case{"Exception: Tasa inválida", "Exception: Tasa inválida"}, Case{std::nullopt, "Sync failed"}}) {
        // The commands are counted for each case, so those of the previous one must go first.
        gateway.sent.clear();
        gateway.answer = [&c](const Command& command) {
            // Accepting the audit command leaves the refusal of the tax as the only possible
            // source of the raised text.
            if (command.entityType() == "auditLog")
                return CommandResult::ok(command.id());
            return CommandResult(command.id(), false, std::nullopt, std::nullopt, std::nullopt, c.message,
                                 QDateTime::currentDateTime());
        };
        EXPECT_EQ(capture(interceptor.syncTax(iva())), c.raised);
        // The log line puts its own "Exception: " in front of the raised text. The server's
        // message already begins that way, so the first case logs "Exception: Exception: Tasa
        // inválida" and the second "Exception: Sync failed".
        EXPECT_TRUE(logged("SyncInterceptor: error sending command to server: Exception: " + c.raised));
        // The local write and its audit row stay: the capture's step had committed.
        EXPECT_EQ(gateway.sent.size(), 2u);
    }
}

TEST_F(InterceptorTest, ClientAuditPropagationFailureIsOnlyLogged) {
    mode.setMode(SyncOperationMode::client);
    gateway.answer = [](const Command& command) {
        // Only the audit command is refused here. That failure must neither reach the caller nor
        // stop the change that follows it.
        return command.entityType() == "auditLog" ? CommandResult::error(command.id(), "Exception: no")
                                                  : CommandResult::ok(command.id());
    };
    EXPECT_EQ(capture(interceptor.syncTax(iva())), "");
    // The second command proves that the change was sent after the audit had been refused.
    ASSERT_EQ(gateway.sent.size(), 2u);
    EXPECT_TRUE(logged("SyncInterceptor: failed to propagate audit log: Exception: Exception: no"));
}

TEST_F(InterceptorTest, FailingStepLeavesNeitherTheWriteNorAnyJournalRow) {
    mode.setMode(SyncOperationMode::server);
    const CaptureContext context = interceptor.captureContext();
    const Capture routed = interceptor.syncTax(iva());
    // Runs the real capture before throwing, so the audit and journal rows are already written
    // when the failure comes. Throwing first would leave nothing to roll back and prove nothing.
    const Capture failing = [&routed](CaptureRecorder& recorder) {
        routed(recorder);
        throw PlainError(QStringLiteral("disk full"));
    };
    const QString refusal = db.refusal([&](Connection& c) {
        c.transaction([&] {
            // The tax row shares the transaction with the record, so a failing capture has to take
            // the write down with it.
            c.execute(QStringLiteral("INSERT INTO taxes (id, name, rate, is_active, created_at) VALUES "
                                     "('t1', 'IVA', 16.0, 1, 0)"),
                      {});
            return interceptor.record(c, context, failing);
        });
    });
    EXPECT_EQ(refusal, "disk full");
    EXPECT_EQ(db.count("taxes"), 0);
    EXPECT_EQ(db.count("sync_logs"), 0);
    EXPECT_EQ(db.count("audit_logs"), 0);
    EXPECT_TRUE(broadcaster.changes.empty());

    // A capture of its own rolls back the same way and reaches the caller.
    EXPECT_EQ(capture(failing), "disk full");
    EXPECT_EQ(db.count("sync_logs"), 0);
}

TEST_F(InterceptorTest, ReportsEachOnTheirOwnKeepTheOthersWhenOneFailsHalfway) {
    mode.setMode(SyncOperationMode::server);
    // Keeps its own tax capture and fails after it has run, so the second report has rows to undo.
    const Capture halfDone = [routed = interceptor.syncTax(iva())](CaptureRecorder& recorder) {
        routed(recorder);
        throw PlainError(QStringLiteral("disk full"));
    };
    Tax vat = iva();
    vat.id = "t2";
    // The result is empty even though "second" fails, because each report's failure is logged
    // under its label and not passed on.
    EXPECT_EQ(capture(eachOnItsOwn({{interceptor.syncTax(iva()), QStringLiteral("first")},
                                    {halfDone, QStringLiteral("second")},
                                    {interceptor.syncTax(vat), QStringLiteral("third")}})),
              "");

    // The failing one's audit row and journal rows are undone with it, and nothing of it is broadcast.
    EXPECT_EQ(journalEntityTypes(), (std::vector<QString>{"auditLog", "tax", "auditLog", "tax"}));
    // The last entry belongs to "third", which shows that the reports after a failed one still
    // run.
    EXPECT_EQ(journal()[3].entityId, "t2");
    EXPECT_EQ(db.count("audit_logs"), 2);
    ASSERT_EQ(broadcaster.changes.size(), 4u);
    EXPECT_EQ(broadcaster.changes[3].seq, journal()[3].id);
    EXPECT_TRUE(logged("Sync failed (non-fatal) for second: Exception: disk full"));
}

// Checks a rule that a replica depends on: the stock read together with sequence number n equals
// the starting stock plus the journalled deltas up to n. If a write and its journal row could be
// seen apart, a replica starting from such a snapshot would miss a delta or apply it twice.
TEST_F(InterceptorTest, SnapshotsUnderMixedLoadMatchTheJournalledDeltas) {
    mode.setMode(SyncOperationMode::server);
    db.addProduct("p1", 1000);
    const CaptureContext context = interceptor.captureContext();
    auto stockWrite = [&](qint64 delta) {
        // The delta is copied because the returned function runs after stockWrite has ended and
        // its parameter is gone. The context is held by reference and lives until the waits below
        // are done.
        return [&, delta](Connection& c) {
            return c.transaction([&] {
                // Throwing on a refused delta rolls the transaction back, so no journal row can
                // stand for stock that never moved.
                if (!db.app().productsDao().applyStockDelta(c, "p1", delta))
                    throw PlainError(QStringLiteral("refused"));
                // Routes the operation directly, without an audit entry. Each write then adds a
                // single journal row, and the sum below can read "stockDelta" from any entry.
                const Capture step = [delta](CaptureRecorder& recorder) {
                    recorder.route(stockDeltaOperation(StockEntityType::product, "p1", double(delta)));
                };
                return interceptor.record(c, context, step);
            });
        };
    };
    // The tasks are gathered first and waited for later, which lets writes and snapshots mix.
    // Waiting inside the loop would run them strictly one after another.
    std::vector<QCoro::Task<CapturedChanges>> writes;
    std::vector<QCoro::Task<std::pair<qint64, qint64>>> snapshots;
    for (int i = 0; i < 50; ++i) {
        // Of the 50 writes, 17 take 2 and 33 add 5, so the stock ends at 1000 - 34 + 165 = 1131.
        // In whatever order they run it cannot fall below 966, so no delta is refused for lack of
        // stock.
        writes.push_back(db.app().database().run(stockWrite(i % 3 == 0 ? -2 : 5)));
        auto snapshot = [this](Connection& c) {
            // Both reads share one transaction. In two separate ones, a write in between would
            // pair an old stock with a newer sequence number.
            return c.transaction([&] {
                return std::pair(db.app().productsDao().getProductById(c, "p1")->stock,
                                 db.app().syncLogsDao().getLastSeq(c));
            });
        };
        snapshots.push_back(db.app().database().run(std::move(snapshot)));
    }
    for (auto& write : writes)
        QCoro::waitFor(std::move(write));
    // Read only after the last write has finished, so the journal holds the rows for any sequence
    // number a snapshot may have seen.
    const std::vector<SyncLog> entries = journal();
    for (auto& pending : snapshots) {
        const auto [stock, seq] = QCoro::waitFor(std::move(pending));
        // Starts from the stock given to addProduct. A snapshot taken after the -2 and one +5
        // expects 1000 - 2 + 5 = 1003, and one taken before the first write has no entries to add
        // and expects 1000.
        qint64 expected = 1000;
        for (const SyncLog& entry : entries)
            if (entry.id <= seq)
                expected += test::payloadOf(entry)["stockDelta"].get<qint64>();
        EXPECT_EQ(stock, expected) << "at seq " << seq;
    }
}

} // namespace
} // namespace brixo
