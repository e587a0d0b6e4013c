/*
 * Exercises the repository for waste records, whose writes move stock as well as storing a row.
 * Creating one takes the quantity from the product or ingredient and adds an outgoing stock
 * movement; updating and deleting adjust the same stock and movement. The tests follow each write
 * through four places: the record, the stock level, the movements read through a second
 * repository, and the journal with its stock deltas. Refused writes must leave all of them as they
 * were. The last test checks that live streams pick up a new record and its movement.
 */
#include "data/repositories/local_merma_repository.h"
#include "data/repositories/local_stock_movement_repository.h"
#include "data/repositories/repository_fixture.h"

namespace brixo {
namespace {

using Delta = std::tuple<QString, QString, double>;

class LocalMermaRepositoryTest : public test::RepositoryTest {
protected:
    LocalMermaRepositoryTest() {
        db.addProduct("p1", 5);
        db.addIngredient("i1", 1.0);
    }

    // Leaves entityType at its default, which the refusal text for p1 shows to be a product;
    // ingredient waste has to set the type itself.
    static NewMerma wasteOf(QString productId, double quantity) {
        return {.entityId = std::move(productId),
                .reason = MermaReason::damaged,
                .quantity = quantity,
                .userId = "u1"};
    }

    // The waste form's report: the record it asked for under the new id.
    ResultReport<QString> formReport(const NewMerma& merma) {
        // Copies merma into the callback, because it runs later, once the repository knows the new
        // id. reportedId then shows both that the report ran and which id it was given.
        return [this, merma](const QString& id) {
            reportedId = id;
            return interceptor.syncMerma(Merma{.id = id,
                                               .entityType = merma.entityType,
                                               .entityId = merma.entityId,
                                               .reason = merma.reason,
                                               .quantity = merma.quantity,
                                               .description = merma.description,
                                               .userId = merma.userId,
                                               .workingTurnId = merma.workingTurnId,
                                               .createdAt = QDateTime::currentDateTime()});
        };
    }

    // Dereferences the result unchecked, so use it only with the id of a record that exists.
    Merma stored(const QString& id) {
        return *db.run([&id, this](Connection& c) { return db.app().mermasDao().getMermaById(c, id); });
    }

    // Creates with an empty report, which leaves the journal and the stock deltas empty. Tests of
    // update and delete rely on this to see only their own entries.
    QString create(const NewMerma& merma) { return test::resultOf(repository.createMerma(merma, {})); }

    std::optional<QString> reportedId;
    LocalMermaRepository repository{db.app(), interceptor};
    LocalStockMovementRepository movements{db.app()};
};

TEST_F(LocalMermaRepositoryTest, CreateTakesTheStockAndReportsTheRecordWithItsMovement) {
    const NewMerma merma = wasteOf("p1", 2.0);
    const QString id = test::resultOf(repository.createMerma(merma, formReport(merma)));
    EXPECT_EQ(reportedId, id);
    // 5 in stock minus 2 wasted leaves 3.
    EXPECT_EQ(db.productStock("p1"), 3);
    const std::vector<StockMovement> ledger = test::resultOf(movements.getAll());
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].movementType, MovementType::out);
    EXPECT_EQ(ledger[0].quantity, 2.0);

    std::vector<QString> entities;
    for (const SyncLog& entry : journal())
        entities.push_back(entry.entityType + u' ' + entry.entityId.value_or(QString()));
    // One create gives four entries: the audit row, the record, the product whose stock changed
    // and the movement.
    EXPECT_EQ(entities,
              (std::vector<QString>{"auditLog " + dao::textValue(db.scalar("SELECT id FROM audit_logs")),
                                    "merma " + id, "product p1", "stockMovement " + ledger[0].id}));
    // The delta is signed, so stock taken out appears as -2.
    EXPECT_EQ(stockDeltas(), (std::vector<Delta>{{"product", "p1", -2.0}}));
}

TEST_F(LocalMermaRepositoryTest, RefusedWasteChangesAndReportsNothing) {
    struct Case {
        const char* name;
        NewMerma merma;
        QString failure;
    };
    // Asks for 1.5 of an ingredient with only 1.0 in stock, so the fractional comparison is
    // covered too.
    NewMerma ingredient = wasteOf("i1", 1.5);
    ingredient.entityType = StockEntityType::ingredient;
    const Case cases[] = {
        {"more than the product's stock", wasteOf("p1", 6.0), "Stock insuficiente para el producto p1"},
        {"more than the ingredient's stock", ingredient, "Stock insuficiente para el ingrediente i1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::finish(repository.createMerma(c.merma, formReport(c.merma))).failure, c.failure);
        // The report must not run at all for refused waste, so no id was ever recorded.
        EXPECT_EQ(reportedId, std::nullopt);
        EXPECT_EQ(db.count("mermas"), 0);
        EXPECT_EQ(db.count("stock_movements"), 0);
        EXPECT_TRUE(journal().empty());
    }
    // A quantity of zero is refused as well, whatever the stock; only the presence of a failure
    // text is checked.
    EXPECT_FALSE(test::finish(repository.createMerma(wasteOf("p1", 0.0), {})).failure.isEmpty());
    EXPECT_EQ(db.productStock("p1"), 5);
    EXPECT_DOUBLE_EQ(db.ingredientStock("i1"), 1.0);
}

TEST_F(LocalMermaRepositoryTest, UpdateRewritesTheStockAndReportsTheStoredRecord) {
    const QString id = create(wasteOf("p1", 2.0));
    const Merma before = stored(id);
    Merma edited = before;
    edited.quantity = 4.0;
    edited.reason = MermaReason::expired;
    edited.description = "caducado";
    edited.userId = "someone else"; // not the record's to change
    // The record already holds 2 units, and the edit raises it to 4 while also trying to change
    // the user.
    EXPECT_TRUE(test::resultOf(repository.update(edited)).success());

    const Merma after = stored(id);
    EXPECT_EQ(after.quantity, 4.0);
    EXPECT_EQ(after.reason, MermaReason::expired);
    EXPECT_EQ(after.userId, "u1");
    EXPECT_EQ(after.createdAt, before.createdAt);
    // The old quantity is given back before the new one is taken: 3 + 2 - 4 = 1.
    EXPECT_EQ(db.productStock("p1"), 1);
    const std::vector<StockMovement> ledger = test::resultOf(movements.getAll());
    // The existing movement is rewritten to 4 units; a second movement for the difference would
    // break this count.
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].quantity, 4.0);

    // The edit shows as two deltas, +2 for the return and -4 for the new amount, instead of a net
    // -2.
    EXPECT_EQ(stockDeltas(), (std::vector<Delta>{{"product", "p1", 2.0}, {"product", "p1", -4.0}}));
    const std::vector<SyncLog> entries = journal();
    // Searches by type, so the test does not depend on where the record's entry stands among the
    // others.
    const auto update = std::find_if(entries.begin(), entries.end(),
                                     [](const SyncLog& entry) { return entry.entityType == "merma"; });
    ASSERT_NE(update, entries.end());
    EXPECT_EQ(update->opType, "update");
    const Json data = Json::parse(update->payload.toStdString());
    EXPECT_EQ(data["quantity"].get<double>(), 4.0);
    EXPECT_EQ(data["reason"], "expired");
    EXPECT_EQ(data["description"], "caducado");
}

TEST_F(LocalMermaRepositoryTest, RefusedUpdatesChangeAndReportNothing) {
    const QString id = create(wasteOf("p1", 2.0));
    Merma tooMuch = stored(id);
    // Too much even after the record's own 2 units are returned: 3 + 2 = 5, which is less than 8.
    tooMuch.quantity = 8.0;
    Merma unknown = stored(id);
    unknown.id = "nope";
    struct Case {
        const char* name;
        Merma merma;
        QString failure;
    };
    const Case cases[] = {
        {"more than the stock", tooMuch, "Stock insuficiente para el producto p1"},
        {"unknown record", unknown, "Merma no encontrada: nope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::finish(repository.update(c.merma)).failure, c.failure);
        // Both cases run on the same record, so each refusal must leave it at 2 units and the
        // stock at 3 for the next.
        EXPECT_EQ(stored(id).quantity, 2.0);
        EXPECT_EQ(db.productStock("p1"), 3);
        EXPECT_TRUE(journal().empty());
    }
}

TEST_F(LocalMermaRepositoryTest, DeleteGivesTheStockBackAndReportsTheDelete) {
    const QString id = create(wasteOf("p1", 2.0));
    EXPECT_TRUE(test::resultOf(repository.deleteById(id)).success());
    EXPECT_EQ(db.productStock("p1"), 5);
    EXPECT_EQ(db.count("mermas"), 0);
    // The movement disappears with its record; no opposite movement is added to balance it.
    EXPECT_EQ(db.count("stock_movements"), 0);
    const std::vector<SyncLog> entries = journal();
    ASSERT_EQ(entries.size(), 2u); // the audit row, then the delete
    EXPECT_EQ(entries[1].entityType, "merma");
    EXPECT_EQ(entries[1].opType, "delete");
}

TEST_F(LocalMermaRepositoryTest, StreamsFollowNewRecordsAndMovements) {
    // Declared before the handles, as are the count vectors, so all of them outlive the listeners
    // that use them.
    QObject receiver;
    std::vector<std::size_t> mermaCounts;
    std::vector<std::size_t> movementCounts;
    MermaFilters filters;
    // The record created below still arrives in the stream, so this text does not narrow it.
    filters.searchQuery = "ignored";
    const WatchHandle mermaHandle = repository.watchAllMermas(filters).listen(
        [&mermaCounts](std::vector<Merma> rows) { mermaCounts.push_back(rows.size()); }, &receiver);
    const WatchHandle movementHandle =
        movements.watchAllMovements({.movementType = MovementType::out})
            .listen(
                [&movementCounts](std::vector<StockMovement> rows) { movementCounts.push_back(rows.size()); },
                &receiver);
    // Lets both streams deliver their first, empty result before the create; without this the
    // leading 0 in the expected counts could be missed.
    db.settle();
    (void)create(wasteOf("p1", 1.0));
    db.settle();
    EXPECT_EQ(mermaCounts, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(movementCounts, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(test::resultOf(repository.getAll()).size(), 1u);
}

} // namespace
} // namespace brixo
