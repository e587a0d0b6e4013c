/*
 * Checks how waste records are entered, stored, listed, searched, exported and deleted, from pure
 * helper functions up to a form and list model working on a test database. The first two cases
 * need no database; the rest share a fixture that wires form, services, repositories and list
 * around one seeded ingredient and one seeded product. A save runs from the form through the
 * services to a repository, and its effect is read back by SQL or, once the event loop has run,
 * from the list. Two fakes stand in for the edges: a repository that writes nothing locally and a
 * broadcaster that throws.
 */
#include "core/l10n/l10n.h"
#include "core/list_filters/list_filters.h"
#include "core/logging/app_logger.h"
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/daos/dao_support.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/merma_repository.h"
#include "data/repositories/sync_test_scope.h"
#include "features/mermas/merma_form_model.h"
#include "features/mermas/merma_form_services.h"
#include "features/mermas/merma_rows.h"
#include "features/mermas/mermas_model.h"
#include "features/mermas/stock_item_lists.h"
#include "network/commands/committed_change.h"
#include "signal_waits.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

// The texts these cases quote are the Spanish ones.
class SpanishTexts : public testing::Environment {
    // Runs before the first test, so label and message lookups already see Spanish. Without it the
    // quoted texts would depend on whatever language is current at start.
    void SetUp() override { setCurrentLanguage(AppLanguage::es); }
};
// The initializer is what matters: it registers the environment during static initialization,
// before the tests run. GoogleTest takes ownership of the object, so nothing here deletes it, and
// the variable itself is not read again.
[[maybe_unused]] testing::Environment* const spanish = testing::AddGlobalTestEnvironment(new SpanishTexts);

// Builds a record with a fixed quantity of 1.0, user u1, no working turn and the current time,
// leaving the caller to give only what the search or edit cases look at.
Merma merma(const char* id, StockEntityType type, const char* entityId, MermaReason reason,
            std::optional<QString> description = std::nullopt) {
    return Merma{QString::fromLatin1(id),
                 type,
                 QString::fromLatin1(entityId),
                 reason,
                 1.0,
                 std::move(description),
                 QStringLiteral("u1"),
                 std::nullopt,
                 QDateTime::currentDateTime()};
}

// Keeps the row order, so comparing the result with a list checks order as well as membership.
QStringList idsOf(const std::vector<MermaListRow>& rows) {
    QStringList ids;
    for (const auto& row : rows)
        ids.append(row->merma.id);
    return ids;
}

TEST(MermaSearch, FindsByNameLabelStoredReasonKindAndIdsAndNamesGoneItemsUnknown) {
    StockItemNames names;
    names.products.insert(QStringLiteral("cola"),
                          {QStringLiteral("cola"), QStringLiteral("Cola"), std::nullopt});
    names.ingredients.insert(QStringLiteral("flour"),
                             {QStringLiteral("flour"), QStringLiteral("Harina"), UnitType::kg});
    // The third record points to an id in neither name map, which makes the join fall back to the
    // unknown-item text instead of dropping the row.
    const auto rows = joinMermas({merma("a1", StockEntityType::product, "cola", MermaReason::damaged),
                                  merma("b2", StockEntityType::ingredient, "flour", MermaReason::expired,
                                        QStringLiteral("Bolsa rota")),
                                  merma("c3", StockEntityType::product, "gone", MermaReason::theft)},
                                 names);
    EXPECT_EQ(rows[2]->entityName, QStringLiteral("Desconocido"));
    EXPECT_EQ(mermaCellText(rows[0], 2), QStringLiteral("Dañado"));
    // Each search text hits through a different field: "damaged" is the stored reason while
    // "DAÑADO" is its Spanish label, "gon" is part of an item id and "c3" a record id.
    // "desconocido" finds the row by its fallback name, so the substitute text is searchable too.
    // An empty search returns all three rows in their original order.
    const struct {
        const char* search;
        QStringList ids;
    } cases[] = {
        {"desconocido", {"c3"}},  {"damaged", {"a1"}},     {"DAÑADO", {"a1"}},
        {"rota", {"b2"}},         {"ingrediente", {"b2"}}, {"har", {"b2"}},
        {"c3", {"c3"}},           {"gon", {"c3"}},         {"zzz", {}},
        {"", {"a1", "b2", "c3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        // The texts are decoded as UTF-8 because of the Ñ; read as Latin-1 it would become two
        // characters and match no label.
        EXPECT_EQ(idsOf(searchMermas(rows, QString::fromUtf8(c.search))), c.ids);
    }
}

TEST(MermaQuantity, TheFilterRefusesAThirdDecimalOrASecondPointAndTheCheckWantsAPositiveWholeProduct) {
    // The filter has to let through unfinished input such as "1." or ".5", since it judges text
    // while it is being typed. Empty and zero pass here as well and are turned down later by
    // quantityMessage.
    for (const char* accepted : {"", "0", "12", "1.", ".5", "1.25"})
        EXPECT_TRUE(acceptsQuantityText(QString::fromLatin1(accepted))) << accepted;
    for (const char* refused : {"1.234", "1.2.", "1,5", "-1", "a"})
        EXPECT_FALSE(acceptsQuantityText(QString::fromLatin1(refused))) << refused;
    // The positive check comes before the whole-number check: "0.00" for a product gets the first
    // message, while "0.4" is above zero and gets the second. Wholeness goes by value, not by
    // spelling, so "2.00" is fine for a product. An empty message means the quantity is accepted.
    const struct {
        const char* text;
        StockEntityType type;
        const char* message;
    } cases[] = {
        {"", StockEntityType::ingredient, "La cantidad debe ser mayor a 0"},
        {"0", StockEntityType::ingredient, "La cantidad debe ser mayor a 0"},
        {"0.00", StockEntityType::product, "La cantidad debe ser mayor a 0"},
        {"1.5", StockEntityType::product, "Debe ser un número entero"},
        {"0.4", StockEntityType::product, "Debe ser un número entero"},
        {"1.5", StockEntityType::ingredient, ""},
        {"2.00", StockEntityType::product, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(quantityMessage(QString::fromLatin1(c.text), c.type), QString::fromUtf8(c.message));
    }
}

// A waste repository of a client PC: it records the commands it would send.
class RecordingMermaRepository : public MermaRepository {
public:
    QCoro::Task<std::vector<Merma>> getAll() override { co_return std::vector<Merma>{}; }
    // Keeps the request for the test to inspect and answers with a fixed id. The report callback
    // is left unused, so nothing is written to the local audit log on this path.
    QCoro::Task<QString> createMerma(NewMerma merma, ResultReport<QString>) override {
        created.push_back(std::move(merma));
        co_return QStringLiteral("remote-id");
    }
    // Reports failure through the returned result, not by throwing, so a caller that ignores the
    // result would take the refused edit for a success.
    QCoro::Task<CommandResult> update(Merma) override {
        co_return CommandResult::error(QStringLiteral("c1"), QStringLiteral("Merma no encontrada: x"));
    }
    QCoro::Task<CommandResult> deleteById(QString) override {
        co_return CommandResult::error(QStringLiteral("c2"), QStringLiteral("rechazado"));
    }
    // The stream's start function hands back an empty handle and never delivers a value.
    WatchStream<std::vector<Merma>> watchAllMermas(MermaFilters) override {
        return WatchStream<std::vector<Merma>>([](auto, QObject*, auto) { return WatchHandle(); });
    }
    std::vector<NewMerma> created;
};

class MermasTest : public testing::Test {
protected:
    // Seeds flour with a stock of 1 and cola with 2, the figures the later stock checks count
    // from. User u1 is added first because the sign-in and the working turn both refer to that id.
    // Cola is made inactive on purpose: the picker case relies on it still being offered.
    void SetUp() override {
        scope.db.addUser(QStringLiteral("u1"));
        scope.db.addIngredient(QStringLiteral("flour"), 1);
        scope.db.execute(
            QStringLiteral("UPDATE ingredients SET name = 'Harina', unit = 'kg' WHERE id = 'flour'"));
        scope.db.addProduct(QStringLiteral("cola"), 2);
        scope.db.execute(QStringLiteral("UPDATE products SET name = 'Cola', active = 0 WHERE id = 'cola'"));
        signIn(UserRole::admin);
        scope.db.addWorkingTurn(QStringLiteral("turn"), QStringLiteral("u1"));
        // The turn is set up twice, as a database row and as the current turn of the in-memory
        // source, under the same id, so a stored record's working_turn_id can be compared with it.
        turns.setTurn(WorkingTurnViewModel{.id = QStringLiteral("turn"),
                                           .openedByUserId = QStringLiteral("u1"),
                                           .startTime = QDateTime::currentDateTime()});
        // Form and list receive raw pointers to other members of the fixture, which therefore have
        // to be declared before them.
        form.setServices(&services);
        list.setFilter(&filter);
        list.setRepositories(&repositories);
        list.setServices(&services);
    }

    // Replaces the signed-in user but keeps the id u1, so a test can save as one role and go on as
    // another with only the permissions changing.
    void signIn(UserRole role) {
        auth.signIn(UserViewModel{QStringLiteral("u1"), QStringLiteral("Olga"), role, {}, {}, {}});
    }
    // Alternates database work with short runs of the event loop, because a write reaches the list
    // in several asynchronous hops. One round could end before the last hop has been delivered.
    void settle() {
        for (int i = 0; i < 6; ++i) {
            scope.db.settle();
            QTest::qWait(5);
        }
    }
    // Fills a new form and saves it; the messages it showed.
    QStringList saveNew(const char* kind, const char* id, const char* quantity, const QString& notes = {}) {
        // The order matters: the kind is set before the item is chosen, since switching the kind
        // empties the picker. The id also serves as the item's display name.
        form.startNew();
        form.setEntityType(QString::fromLatin1(kind));
        form.chooseItem(QString::fromLatin1(id), QString::fromLatin1(id), QStringLiteral("u"));
        form.setQuantityText(QString::fromLatin1(quantity));
        form.setNotesText(notes);
        return submit();
    }
    QStringList submit() {
        QStringList messages;
        // The connections hang on this local object and end with it, so the lambdas cannot write
        // to the message list after the function returns. It is declared after the list and is
        // therefore destroyed first.
        QObject receiver;
        QObject::connect(&form, &MermaFormModel::succeeded, &receiver,
                         [&](const QString& m) { messages << m; });
        QObject::connect(&form, &MermaFormModel::failed, &receiver, [&](const QString& m) { messages << m; });
        form.submit();
        // A save runs asynchronously, so the wait lasts until the form is no longer saving. Input
        // turned down over its quantity shows no message, and the returned list is then empty.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.saving(); }, test::loadedWaitMs));
        return messages;
    }
    double stock(const char* table, const char* id) {
        // The table name is pasted into the text because SQL cannot bind identifiers; the id is
        // bound as a value.
        return dao::realValue(
            scope.db.scalar(QStringLiteral("SELECT stock FROM %1 WHERE id = ?").arg(QLatin1String(table)),
                            {QString::fromLatin1(id)}));
    }

    // Declaration order is construction order: repositories need the scope, auth needs the sync
    // objects, and services need all of these. Destruction runs backwards, so the list and form go
    // before the objects they point to.
    SyncTestScope scope;
    RepositoryProviders repositories{scope.db.app(), scope.interceptor, scope.mode};
    SyncModeNotifier syncMode;
    MemorySyncSettings syncSettings;
    MemoryAuthSession auth{syncMode, syncSettings};
    MemoryWorkingTurnSource turns;
    MermaFormServices services{repositories, auth, turns, scope.interceptor, scope.db.app()};
    MermaFormModel form;
    MermasFilter filter;
    MermasModel list;
};

TEST_F(MermasTest, SavingChecksTheQuantityTheItemAndStoresWithItsMovement) {
    form.startNew();
    form.setQuantityText(QStringLiteral("1"));
    EXPECT_EQ(submit(), QStringList{"Selecciona un producto o ingrediente"});
    // No item has been chosen yet, still only the quantity error appears, which shows that the
    // quantity is checked before the item.
    for (const char* quantity : {"", "0", "0.00"}) {
        form.setQuantityText(QString::fromLatin1(quantity));
        EXPECT_EQ(submit(), QStringList{}) << quantity;
        EXPECT_EQ(form.quantityError(), QStringLiteral("La cantidad debe ser mayor a 0"));
    }
    // The refused text leaves the field as it was, at "0.00" from the last turn of the loop above.
    form.setQuantityText(QStringLiteral("1.234"));
    EXPECT_EQ(form.quantityText(), QStringLiteral("0.00")) << "a third decimal is refused";
    EXPECT_EQ(scope.db.count(QStringLiteral("mermas")), 0);

    EXPECT_EQ(saveNew("ingredient", "flour", "0.25"), QStringList{"Merma registrada exitosamente"});
    // The stock of 1 less the 0.25 written off leaves 0.75.
    EXPECT_DOUBLE_EQ(stock("ingredients", "flour"), 0.75);
    EXPECT_EQ(scope.db.count(QStringLiteral("stock_movements")), 1);
    EXPECT_EQ(dao::textValue(scope.db.scalar(QStringLiteral("SELECT movement_type FROM stock_movements"))),
              QStringLiteral("out"));
    EXPECT_EQ(dao::textValue(scope.db.scalar(QStringLiteral("SELECT working_turn_id FROM mermas"))),
              QStringLiteral("turn"));
    EXPECT_EQ(scope.db.count(QStringLiteral("audit_logs")), 1) << "reported with the record";

    // Cola has a stock of 2, so writing off 3 has to fail as a whole. The counts of 1 below are
    // those of the earlier flour record.
    EXPECT_EQ(saveNew("product", "cola", "3"),
              QStringList{"Error: Exception: Stock insuficiente para el producto cola"});
    EXPECT_EQ(scope.db.count(QStringLiteral("mermas")), 1) << "no record";
    EXPECT_EQ(scope.db.count(QStringLiteral("stock_movements")), 1) << "no movement";
    EXPECT_EQ(form.quantityText(), QStringLiteral("3")) << "the dialog keeps its contents";
}

TEST_F(MermasTest, NotesTurnsAndTheKindSwitchDecideWhatIsStored) {
    // With no current turn the save still goes through, and the record is stored without a turn
    // id.
    turns.setTurn(std::nullopt);
    EXPECT_EQ(saveNew("ingredient", "flour", "0.1", QStringLiteral("   ")).size(), 1);
    EXPECT_EQ(saveNew("ingredient", "flour", "0.1").size(), 1);
    // Insertion order follows rowid, so offset 0 is the record with blank notes and offset 1 the
    // one with empty notes.
    const auto firstOf = [&](const char* expression) {
        return scope.db.scalar(QStringLiteral("SELECT %1 FROM mermas ORDER BY rowid LIMIT 1 OFFSET ?")
                                   .arg(QLatin1String(expression)),
                               {qint64(0)});
    };
    const auto secondOf = [&](const char* expression) {
        return scope.db.scalar(QStringLiteral("SELECT %1 FROM mermas ORDER BY rowid LIMIT 1 OFFSET ?")
                                   .arg(QLatin1String(expression)),
                               {qint64(1)});
    };
    // The SQL null test is what tells the two records apart: QString compares a null and an empty
    // string as equal, so the text comparison alone would not show the difference.
    EXPECT_EQ(dao::integerValue(firstOf("description IS NULL")), 0) << "blank notes store \"\"";
    EXPECT_EQ(dao::textValue(firstOf("description")), QString());
    EXPECT_EQ(dao::integerValue(secondOf("description IS NULL")), 1) << "empty notes store none";
    EXPECT_EQ(dao::integerValue(firstOf("working_turn_id IS NULL")), 1) << "no open turn, no turn id";

    form.startNew();
    form.chooseItem(QStringLiteral("cola"), QStringLiteral("Cola"), QStringLiteral("u"));
    form.setEntityType(QStringLiteral("ingredient"));
    EXPECT_EQ(form.entityName(), QString()) << "switching the kind empties the picker";
    form.setQuantityText(QStringLiteral("1"));
    EXPECT_EQ(submit(), QStringList{"Selecciona un producto o ingrediente"});
}

TEST_F(MermasTest, ACashierCreatesButNeitherEditsNorDeletes) {
    signIn(UserRole::cashier);
    EXPECT_EQ(saveNew("product", "cola", "1"), QStringList{"Merma registrada exitosamente"});
    // Gives the list time to receive the new record; the lines after it read the list at once.
    settle();
    ASSERT_EQ(list.shown().size(), 1u);
    EXPECT_EQ(list.quickActions().size(), 1);
    EXPECT_EQ(list.quickActions().first().toMap().value("text").toString(), QStringLiteral("Ver detalle"));
    EXPECT_TRUE(list.menuEntries().isEmpty());
    QSignalSpy failed(&list, &MermasModel::failed);
    QSignalSpy confirm(&list, &MermasModel::confirmationRequested);
    // The refusal comes before the question: the model reports failure straight away and never
    // asks for confirmation.
    list.requestDelete(list.idAt(0));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.first().first().toString(),
              QStringLiteral("Solo administradores y gerentes pueden eliminar mermas"));
    EXPECT_EQ(confirm.count(), 0);
}

TEST_F(MermasTest, ACashiersEditIsRefusedAndOffersNoDelete) {
    // Saved while the admin from the fixture is signed in; the role drops to cashier only
    // afterwards, so the record exists and just the edit is put to the test.
    EXPECT_EQ(saveNew("product", "cola", "1").size(), 1);
    settle();
    signIn(UserRole::cashier);
    ASSERT_EQ(list.shown().size(), 1u);
    form.startEditFrom(&list, list.idAt(0));
    EXPECT_FALSE(form.canDelete());
    // The item's name arrives after the edit has started. Waiting for it first means the dirty
    // check also covers that late fill-in, which must not count as a change by the user.
    QTRY_COMPARE_WITH_TIMEOUT(form.entityName(), QStringLiteral("Cola"), 2000);
    EXPECT_FALSE(form.dirty()) << "an untouched edit closes without asking";
    EXPECT_EQ(submit(), QStringList{"Solo administradores y gerentes pueden editar mermas"});
}

TEST_F(MermasTest, DeletingAsksThenGivesTheStockBack) {
    EXPECT_EQ(saveNew("ingredient", "flour", "0.5").size(), 1);
    settle();
    ASSERT_EQ(list.shown().size(), 1u);
    EXPECT_EQ(list.quickActions().size(), 3);
    QSignalSpy confirm(&list, &MermasModel::confirmationRequested);
    QSignalSpy done(&list, &MermasModel::succeeded);
    // Deleting takes two steps: the request only emits a signal carrying the record's id, and
    // confirmDelete with that id does the work.
    list.requestDelete(list.idAt(0));
    ASSERT_EQ(confirm.count(), 1);
    list.confirmDelete(confirm.first().first().toString());
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 2000);
    EXPECT_EQ(done.first().first().toString(), QStringLiteral("Merma eliminada exitosamente"));
    // Half a unit was taken from 1 at saving, and the deletion puts it back.
    EXPECT_DOUBLE_EQ(stock("ingredients", "flour"), 1.0);
    settle();
    EXPECT_TRUE(list.empty());
}

TEST_F(MermasTest, AFailingReportLeavesNothingAndAClientSendsOneCommand) {
    // Makes the journal write fail inside SQLite. The record, movement, audit entry and stock
    // change must then all be gone, which holds only if they share one transaction with the
    // journal.
    scope.db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON sync_logs "
                                    "BEGIN SELECT RAISE(ABORT, 'journal full'); END"));
    const QStringList messages = saveNew("ingredient", "flour", "0.5");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Error: "))) << messages.first().toStdString();
    EXPECT_TRUE(messages.first().contains(QStringLiteral("journal full")));
    EXPECT_EQ(scope.db.count(QStringLiteral("mermas")), 0);
    EXPECT_EQ(scope.db.count(QStringLiteral("stock_movements")), 0);
    EXPECT_EQ(scope.db.count(QStringLiteral("audit_logs")), 0);
    EXPECT_DOUBLE_EQ(stock("ingredients", "flour"), 1.0);

    auto remote = std::make_shared<RecordingMermaRepository>();
    // From here on saves go to the recording repository. The trigger is still in place, yet saving
    // succeeds, because nothing is written to the local journal.
    services.setRepositoryOf([remote] { return remote; });
    EXPECT_EQ(saveNew("ingredient", "flour", "0.5"), QStringList{"Merma registrada exitosamente"});
    ASSERT_EQ(remote->created.size(), 1u);
    EXPECT_EQ(remote->created[0].entityId, QStringLiteral("flour"));
    EXPECT_EQ(scope.db.count(QStringLiteral("audit_logs")), 0);

    // The fake answers this update with an error result, and the form has to turn it into a
    // failure message with the "Error: " prefix.
    form.startEdit(merma("m1", StockEntityType::ingredient, "flour", MermaReason::other));
    EXPECT_EQ(submit(), QStringList{"Error: Merma no encontrada: x"}) << "a refused edit is not a success";
    // The spy is created after the refused edit, so it counts only the failure of the deletion.
    QSignalSpy failed(&form, &MermaFormModel::failed);
    form.confirmDelete();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 2000);
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("Error: rechazado"));
}

// The sync server's broadcast, gone by the time a committed write reaches it.
class FailingBroadcaster final : public ChangeBroadcaster {
public:
    void broadcastCommittedChanges(const std::vector<CommittedChange>&) override {}
    void broadcastChange(const QString&, const Json&, const QString&, const QString&, qint64) override {
        // Counted before the throw, so the test can tell that the broadcast was tried even though
        // it never completes.
        ++calls;
        throw std::runtime_error("socket gone");
    }
    int calls = 0;
};

TEST_F(MermasTest, ABroadcastFailingAfterTheCommitIsOnlyLogged) {
    FailingBroadcaster broadcaster;
    // The interceptor keeps a pointer to a local object and outlives it, so it has to be cleared
    // again before the test returns. The same goes for the log sink, whose lambda refers to a
    // local list.
    scope.interceptor.setChangeBroadcaster(&broadcaster);
    QStringList logged;
    AppLogger::setSink([&](const LogRecord& record) { logged << record.message; });
    const QStringList messages = saveNew("ingredient", "flour", "0.25");
    AppLogger::setSink({});
    scope.interceptor.setChangeBroadcaster(nullptr);

    // By the time the broadcast throws, the data is committed. The user therefore sees a success
    // and the record, movement and reduced stock of 0.75 stay, while the exception text turns up
    // only in the log.
    EXPECT_EQ(messages, QStringList{"Merma registrada exitosamente"});
    EXPECT_GT(broadcaster.calls, 0) << "the journalled changes reached the broadcast";
    EXPECT_EQ(scope.db.count(QStringLiteral("mermas")), 1);
    EXPECT_EQ(scope.db.count(QStringLiteral("stock_movements")), 1);
    EXPECT_DOUBLE_EQ(stock("ingredients", "flour"), 0.75);
    EXPECT_TRUE(logged.filter(QStringLiteral("socket gone")).size() > 0) << logged.join('\n').toStdString();
}

TEST_F(MermasTest, TheExportDescribesTheFilter) {
    EXPECT_EQ(list.table()->exportFileName(), QStringLiteral("mermas"));
    EXPECT_EQ(list.table()->exportSubtitle(), QStringLiteral("Sin filtros aplicados"));
    // The list reads the same filter object the fixture gave it, so changes made here show in the
    // subtitle without touching the list. Parts appear in a fixed order, joined by " | ".
    filter.setRange(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    filter.setReason(MermaReason::damaged);
    filter.setEntityType(StockEntityType::ingredient);
    filter.setSearchQuery(QStringLiteral("har"));
    EXPECT_EQ(
        list.table()->exportSubtitle(),
        QStringLiteral("Fecha: 01/03/2024 - 31/03/2024 | Razón: Dañado | Tipo: Ingrediente | Búsqueda: har"));
}

TEST_F(MermasTest, ThePickerListsInactiveProducts) {
    StockItemLists items(repositories);
    (void)items.loading(QStringLiteral("product"));
    // The lists load asynchronously, so the items are read only once loading has turned false;
    // read earlier, the list might still be empty.
    QTRY_VERIFY_WITH_TIMEOUT(!items.loading(QStringLiteral("product")), 2000);
    const QVariantList products = items.items(QStringLiteral("product"));
    ASSERT_EQ(products.size(), 1);
    EXPECT_EQ(products.first().toMap().value("name").toString(), QStringLiteral("Cola"));
    // The upper-case "CO" finds "Cola", so the picker's search ignores case.
    EXPECT_EQ(StockItemLists::search(products, QStringLiteral("CO")).size(), 1);
    EXPECT_TRUE(StockItemLists::search(products, QStringLiteral("x")).isEmpty());
}

} // namespace
} // namespace brixo::test
