/*
 * Tests the comanda service end to end: who may do what, which moves are accepted, which waiting
 * comandas a move frees, and what is then reported. A move passes the right check first, then the
 * checks on the comanda, and then writes the status; releases follow, and the sync journal and
 * audit log record what was written. Failing triggers show which of these steps stand on their
 * own, and the operation mode decides which reports are made. The last test goes through the
 * commands that load a comanda by id and wrap failures for the caller.
 */
#include "audit_summaries.h"
#include "comanda_service_fixture.h"
#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"
#include "data/providers/comanda_commands.h"
#include "data/providers/repository_providers.h"

namespace brixo {
namespace {

using S = ComandaStatus;
using test::failureOf;
using test::resultOf;
using ComandaServiceTest = test::ComandaServiceTest;

// The order is part of the tests: the numbers 0 to 4 are cast to this type and also index the
// tables of rights, refusals and expected results.
enum class Action { start, markDelivered, deliver, cancel, reorder };

// A missing role stands for nobody signed in.
struct RightCase {
    std::optional<UserRole> role;
    // Whether each action passes the check, in the order of Action.
    std::array<bool, 5> allowed;
};

class ComandaRightsTest : public test::ComandaServiceTest {
protected:
    // The action on a comanda that the data layer accepts, so that only the right decides.
    QString run(Action action) {
        // Every case creates its own comanda in a status from which the move is valid, so an
        // earlier action cannot spoil a later one.
        switch (action) {
        case Action::start:
            return failureOf(
                service.advanceStatus(comanda(create(S::pendiente, {"soup"})), S::enPreparacion));
        case Action::markDelivered:
            return failureOf(service.advanceStatus(comanda(create(S::listo, {"soup"})), S::entregado));
        case Action::deliver:
            return failureOf(service.deliverComanda(comanda(create(S::listo, {"soup"}))));
        case Action::cancel:
            return failureOf(service.cancelComanda(comanda(create(S::pendiente, {"soup"})), "sin gas"));
        case Action::reorder:
            // The older comanda gives the second something to move ahead of. The list names only
            // the newer one, which shows that a list need not cover the whole area.
            create(S::pendiente, {"soup"});
            return failureOf(service.reorderComandasInArea("kitchen", {create(S::pendiente, {"wine"})}));
        }
        return "unreachable";
    }

    // The same action on a comanda that does not exist: a refusal must come before any read.
    QString runOnMissing(Action action) {
        Comanda missing;
        missing.id = "missing";
        missing.preSaleId = "ps";
        // Ready is the status that passes the delivery check on the caller's row, so a refusal
        // here cannot come from the status.
        missing.status = S::listo;
        switch (action) {
        case Action::start:
            return failureOf(service.advanceStatus(missing, S::enPreparacion));
        case Action::markDelivered:
            return failureOf(service.advanceStatus(missing, S::entregado));
        case Action::deliver:
            return failureOf(service.deliverComanda(missing));
        case Action::cancel:
            return failureOf(service.cancelComanda(missing, "x"));
        case Action::reorder:
            return failureOf(service.reorderComandasInArea("missing-area", {"missing"}));
        }
        return "unreachable";
    }
};

TEST_F(ComandaRightsTest, RolesTimesActions) {
    const AppLocalizations& t = currentL10n();
    // The target status decides the right: moving to entregado through advanceStatus needs the
    // delivery right, just like deliverComanda, while starting and cancelling need the right to
    // manage the status.
    const std::array<ComandaRight, 5> rightOf{ComandaRight::manageStatus, ComandaRight::deliver,
                                              ComandaRight::deliver, ComandaRight::manageStatus,
                                              ComandaRight::reorder};
    const std::array<QString, 5> refusalOf{
        t.sNoTienePermisosParaGestionarElEstadoDe(), t.sNoTienePermisosParaEntregarComandas(),
        t.sNoTienePermisosParaEntregarComandas(), t.sNoTienePermisosParaGestionarElEstadoDe(),
        t.sNoTienePermisosParaReordenarComandas()};
    const std::vector<RightCase> cases{
        //                       start  entregado deliver cancel reorder
        {UserRole::admin, {true, true, true, true, true}},
        {UserRole::manager, {true, true, true, true, true}},
        {UserRole::cashier, {true, true, true, true, true}},
        {UserRole::waiter, {false, true, true, false, false}},
        {UserRole::areaWorker, {true, false, false, true, false}},
        {std::nullopt, {false, false, false, false, false}},
    };
    for (const RightCase& row : cases) {
        signIn(row.role);
        const std::string who = row.role ? toName(*row.role).toStdString() : "nobody";
        for (int a = 0; a < 5; ++a) {
            const auto action = static_cast<Action>(a);
            SCOPED_TRACE(who + " action " + std::to_string(a));
            EXPECT_EQ(hasComandaRight(row.role, rightOf[a]), row.allowed[a]);
            // Taken before both attempts, so the comparison below covers the missing comanda as
            // well as the existing one.
            const int requestsBefore = repositoryRequests;
            // Compared only when the role lacks the right. A role that has it may get past the
            // check and fail for want of the row, which says nothing about rights.
            const QString missingFailure = runOnMissing(action);
            if (row.allowed[a]) {
                EXPECT_EQ(run(action), QString());
            } else {
                EXPECT_EQ(run(action), refusalOf[a]);
                EXPECT_EQ(missingFailure, refusalOf[a]);
                EXPECT_EQ(repositoryRequests, requestsBefore);
            }
        }
    }
}

TEST_F(ComandaRightsTest, AFailingSignInStateHoldsNoRight) {
    // The admin from the fixture would be allowed to deliver. With the sign-in state in error the
    // service treats the role as absent and gives the ordinary refusal, not the text "auth down".
    auth.fail(std::make_exception_ptr(std::runtime_error("auth down")));
    EXPECT_EQ(run(Action::deliver), currentL10n().sNoTienePermisosParaEntregarComandas());
}

TEST_F(ComandaServiceTest, DataLayerRefusalsPassThroughAndDeliveryNeedsAReadyComanda) {
    const QString id = create(S::pendiente, {"soup"});
    // A pending comanda cannot skip enPreparacion, and the data layer's message reaches the caller
    // unchanged.
    EXPECT_EQ(failureOf(service.advanceStatus(comanda(id), S::listo)),
              QString::fromUtf8("Transición de estado no válida: pendiente → listo"));
    EXPECT_EQ(failureOf(service.deliverComanda(comanda(id))),
              currentL10n().sSoloSePuedenEntregarComandasListas());
    EXPECT_EQ(statusOf(id), S::pendiente);

    // The caller's row decides the first check; the stored status decides the write.
    Comanda stale = comanda(id);
    stale.status = S::listo;
    EXPECT_EQ(failureOf(service.deliverComanda(stale)),
              QString::fromUtf8("Transición de estado no válida: pendiente → entregado"));

    const QString cooking = create(S::enPreparacion, {"soup"});
    EXPECT_EQ(failureOf(service.cancelComanda(comanda(cooking), "tarde")),
              "No se puede cancelar una comanda en estado enPreparacion");
    // None of the refused moves may leave a trace in the journal or the audit log.
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(db.count("audit_logs"), 0);
}

enum class Move { start, ready, deliver, cancel };

// One move of a comanda that carries the awaited product, and whether the waiting one is freed by
// it. With otherHolderPending set, a second comanda in another area carries the same product and
// is not done.
struct ReleaseCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    S from;
    Move move;
    bool otherHolderPending;
    bool released;
};

class ReleaseTest : public test::ComandaServiceTest, public ::testing::WithParamInterface<ReleaseCase> {
protected:
    std::vector<Comanda> apply(Move move, const QString& id) {
        switch (move) {
        case Move::start:
            return resultOf(service.advanceStatus(comanda(id), S::enPreparacion));
        case Move::ready:
            return resultOf(service.advanceStatus(comanda(id), S::listo));
        case Move::deliver:
            return resultOf(service.deliverComanda(comanda(id)));
        case Move::cancel:
            // Cancelling is checked only for success, so this move yields an empty list and the
            // test reads the effect from the stored status.
            EXPECT_EQ(failureOf(service.cancelComanda(comanda(id), "sin gas")), QString());
            break;
        }
        return {};
    }
};

TEST_P(ReleaseTest, FreesTheWaitingComandasOnceEveryHolderIsDone) {
    const ReleaseCase& c = GetParam();
    // Only soup is awaited; wine shows that a holder may carry other products too.
    const QString holder = create(c.from, {"wine", "soup"});
    if (c.otherHolderPending)
        create(S::pendiente, {"soup"}, std::nullopt, "bar");
    // It waits for soup and itself carries bread. Freed or not, it ends up pending or blocked, so
    // the comanda below, which waits for bread, must stay blocked.
    const QString waiting = create(S::bloqueado, {"bread"}, QString("soup"));
    // Waits for a product that no comanda of the pre-sale carries.
    const QString unrelated = create(S::bloqueado, {"wine"}, QString("bread"), "bar");

    const std::vector<Comanda> released = apply(c.move, holder);
    EXPECT_EQ(statusOf(waiting), c.released ? S::pendiente : S::bloqueado);
    EXPECT_EQ(statusOf(unrelated), S::bloqueado);
    if (c.move != Move::cancel) {
        EXPECT_EQ(idsOf(released), c.released ? QStringList{waiting} : QStringList{});
    }
}

// Ready, delivered and cancelled all count as done; merely started does not. In
// "anotherHolderPending" the kitchen's soup becomes ready while the bar's is still pending, so the
// waiting comanda stays blocked until that one is done too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseTest,
    ::testing::Values(ReleaseCase{"listo", S::enPreparacion, Move::ready, false, true},
                      ReleaseCase{"entregado", S::listo, Move::deliver, false, true},
                      ReleaseCase{"cancelled", S::pendiente, Move::cancel, false, true},
                      ReleaseCase{"enPreparacion", S::pendiente, Move::start, false, false},
                      ReleaseCase{"anotherHolderPending", S::enPreparacion, Move::ready, true, false},
                      ReleaseCase{"cancelledWithAnotherPending", S::pendiente, Move::cancel, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComandaServiceTest, AServerReportsTheStatusThenEachReleasedComandaInOrder) {
    const QString holder = create(S::enPreparacion, {"soup"});
    create(S::bloqueado, {"bread"}, QString("soup"));
    create(S::bloqueado, {"wine"}, QString("soup"), "bar");
    // Both blocked comandas wait for soup but sit in different areas: the release follows the
    // pre-sale, not the area.
    const std::vector<Comanda> released = resultOf(service.advanceStatus(comanda(holder), S::listo));
    ASSERT_EQ(released.size(), 2u);
    // The cause comes before its effects: first the holder's own status, then the releases in the
    // same order as the returned list.
    EXPECT_EQ(journal(), (std::vector<QString>{holder + " listo", released[0].id + " pendiente",
                                               released[1].id + " pendiente"}));
}

// Here journals means rows in the sync journal and reports means rows in the audit log. A local PC
// writes only the second, a client neither.
struct ModeCase {
    SyncOperationMode mode;
    bool journals;
    bool reports;
};

// A client PC's server audits its moves and its reorder, in the commands' own transactions.
TEST_F(ComandaServiceTest, ReportsAndTheReorderAuditFollowTheMode) {
    for (const ModeCase& c :
         {ModeCase{SyncOperationMode::server, true, true}, ModeCase{SyncOperationMode::local, false, true},
          ModeCase{SyncOperationMode::client, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // All modes share one database, so the tables are emptied to start the counts and the
        // priorities from zero again.
        db.execute("DELETE FROM audit_logs");
        db.execute("DELETE FROM sync_logs");
        db.execute("DELETE FROM comandas");
        mode.setMode(c.mode);
        const QString holder = create(S::enPreparacion, {"soup"});
        const QString waiting = create(S::bloqueado, {"bread"}, QString("soup"));
        resultOf(service.advanceStatus(comanda(holder), S::listo));
        const QString other = create(S::pendiente, {"wine"});
        EXPECT_EQ(failureOf(service.cancelComanda(comanda(other), "sin gas")), QString());
        // Priorities 0, 1, 2 in creation order; the cancelled one keeps its place, the two shown swap.
        const std::vector<ComandaPriority> pairs =
            resultOf(service.reorderComandasInArea("kitchen", {other, waiting, holder}));
        // Holder had priority 0 and waiting 1; now waiting has 0 and holder 1. The cancelled one
        // stays at 2 and is not among the pairs.
        EXPECT_EQ(pairs.size(), 2u);

        // Five changes: holder ready, waiting released, other cancelled, and one entry for each of
        // the two new priorities.
        EXPECT_EQ(journal().size(), c.journals ? 5u : 0u);
        EXPECT_EQ(auditRows("comanda").size(), c.reports ? 5u : 0u);
        // A reorder adds one summary row on top of the entry per comanda. Its count is that of the
        // pairs written, 2, not of the three ids passed in.
        EXPECT_EQ(auditRows("comanda_priority"),
                  c.reports ? std::vector<QString>{"comandaUpdate Área: kitchen - Comandas reordenadas: 2"}
                            : std::vector<QString>{});
    }
}

TEST_F(ComandaServiceTest, AReorderReportsEveryWrittenPairAndANoOpNothing) {
    // In creation order the priorities are a 0, b 1 and c 2. After the reorder c has 0 and a has
    // 1, while b keeps its 1, so a comanda off the board can share a number with one on it.
    const QString a = create(S::pendiente, {"soup"});
    const QString b = create(S::entregado, {"soup"});
    const QString c = create(S::pendiente, {"soup"});
    // The delivered one is not on the board: it keeps its priority and is neither written nor reported.
    const std::vector<ComandaPriority> pairs = resultOf(service.reorderComandasInArea("kitchen", {c, a}));
    EXPECT_EQ(pairs, (std::vector<ComandaPriority>{{c, 0}, {a, 1}}));
    EXPECT_EQ(journal(), (std::vector<QString>{c + " 0", a + " 1"}));
    EXPECT_EQ(db.scalar("SELECT priority FROM comandas WHERE id = ?", {b}), SqlValue(qint64(1)));

    // The board already shows c before a, and adding the delivered b changes nothing there. With
    // no pair to write, neither the journal nor the audit log grows.
    EXPECT_TRUE(resultOf(service.reorderComandasInArea("kitchen", {c, a, b})).empty());
    EXPECT_EQ(journal().size(), 2u);
    EXPECT_EQ(auditRows("comanda_priority").size(), 1u);
    // The summary puts the translated action name in front of the stored details.
    EXPECT_EQ(test::auditSummaries(db, "comanda_priority"),
              QStringList{currentL10n().sActualizarComanda() + ": Área: kitchen - Comandas reordenadas: 2"});
}

TEST_F(ComandaServiceTest, AFailingInterceptorLogsOneLinePerReportAndTheWritesStay) {
    // Makes every insert into the journal fail, so each report breaks while the comanda tables can
    // still be written.
    db.execute(
        "CREATE TRIGGER refuse_journal BEFORE INSERT ON sync_logs BEGIN SELECT RAISE(ABORT, 'full'); END");
    const QString holder = create(S::enPreparacion, {"soup"});
    const QString waiting = create(S::bloqueado, {"bread"}, QString("soup"));
    // The move must still succeed and return the released comanda, although both of its reports
    // fail.
    EXPECT_EQ(idsOf(resultOf(service.advanceStatus(comanda(holder), S::listo))), QStringList{waiting});
    const QString other = create(S::pendiente, {"wine"});
    EXPECT_EQ(failureOf(service.cancelComanda(comanda(other), "sin gas")), QString());
    EXPECT_EQ(resultOf(service.reorderComandasInArea("kitchen", {waiting, holder})).size(), 2u);

    EXPECT_EQ(statusOf(holder), S::listo);
    EXPECT_EQ(statusOf(waiting), S::pendiente);
    EXPECT_EQ(statusOf(other), S::cancelado);
    QStringList prefixes;
    // Cuts each line at its first ": ", which leaves the fixed part and drops the error text. The
    // five lines are one for the status, one for the release, one for the cancellation and one for
    // each of the two priorities.
    for (const QString& line : syncFailures)
        prefixes.push_back(line.section(": ", 0, 0));
    EXPECT_EQ(prefixes, (QStringList{"Sync failed (non-fatal) for comanda status",
                                     "Sync failed (non-fatal) for released comanda",
                                     "Sync failed (non-fatal) for comanda cancel",
                                     "Sync failed (non-fatal) for comanda priority update",
                                     "Sync failed (non-fatal) for comanda priority update"}));
    EXPECT_TRUE(syncFailures.front().contains("full"));
    // The reports rolled back with their own steps; the reorder's audit entry is written apart from them.
    EXPECT_TRUE(auditRows("comanda").empty());
    EXPECT_EQ(auditRows("comanda_priority").size(), 1u);
}

TEST_F(ComandaServiceTest, AFailedReleaseStillReportsTheWrittenStatus) {
    // Fires only when an existing row is updated to pendiente, so creating comandas still works
    // and just the release is refused.
    db.execute(
        "CREATE TRIGGER refuse_release BEFORE UPDATE OF status ON comandas WHEN NEW.status = 'pendiente' "
        "BEGIN SELECT RAISE(ABORT, 'release refused'); END");
    const QString holder = create(S::enPreparacion, {"soup"});
    const QString waiting = create(S::bloqueado, {"bread"}, QString("soup"));
    // The error reaches the caller although the holder's own status is already written and stays.
    // A failure from advanceStatus therefore does not mean that nothing changed.
    EXPECT_TRUE(failureOf(service.advanceStatus(comanda(holder), S::listo)).contains("release refused"));
    EXPECT_EQ(statusOf(holder), S::listo);
    EXPECT_EQ(statusOf(waiting), S::bloqueado);
    EXPECT_EQ(journal(), std::vector<QString>{holder + " listo"});
}

// Returns the detail of a wrapped failure, or an empty string on success. An AppException of a
// different kind gives a text that matches no expectation, so the test fails on a wrong kind as
// well.
QCoro::Task<QString> wrappedFailure(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const AppException& error) {
        co_return error.kind() == AppException::Kind::Unknown ? error.detail() : QString("another kind");
    }
    co_return QString();
}

TEST_F(ComandaServiceTest, CardMovesLoadTheComandaAndWrapEveryFailure) {
    RepositoryProviders providers{db.app(), interceptor, mode};
    ComandaServiceMoves moves{service};
    ComandaCommands commands{providers, moves};
    const QString id = create(S::pendiente, {"soup"});

    EXPECT_EQ(QCoro::waitFor(wrappedFailure(commands.updateComandaStatus(id, S::enPreparacion))), QString());
    EXPECT_EQ(statusOf(id), S::enPreparacion);
    // The comanda is only in preparation, so the service refuses; the wrapper keeps its text and
    // puts "Exception: " in front.
    EXPECT_EQ(QCoro::waitFor(wrappedFailure(commands.deliverComanda(id))),
              "Exception: " + currentL10n().sSoloSePuedenEntregarComandasListas());
    // An id with no comanda behind it ends without a failure.
    EXPECT_EQ(QCoro::waitFor(wrappedFailure(commands.deliverComanda("gone"))), QString());

    // The commands were built while the mode was server. Delivery now fails for want of a
    // connection, so the mode is looked up at each command and not fixed when the objects are
    // made.
    mode.setMode(SyncOperationMode::client);
    EXPECT_EQ(QCoro::waitFor(wrappedFailure(commands.deliverComanda(id))),
              "Bad state: RemoteQueryManager not available: not connected to server");
}

} // namespace
} // namespace brixo
