/*
 * Follows returns of sold goods from the request to the stock, the running totals on the sale and
 * the journal. The fixture stores one sale, and each test returns part of it, is refused, or
 * deletes the return again. What reaches the journal on a create depends on a report callback that
 * the caller passes in: it receives the id of the stored return and supplies what is to be
 * journalled. A delete, by contrast, takes no callback and journals itself.
 */
#include "core/l10n/l10n.h"
#include "data/repositories/local_return_repository.h"
#include "data/repositories/repository_fixture.h"

namespace brixo {
namespace {

using Delta = std::tuple<QString, QString, double>;

// A sale of 3 units of p1 (recipe: 0.5 of i1) for 30, whose stock the sale already took.
class LocalReturnRepositoryTest : public test::RepositoryTest {
protected:
    // Both stocks start at zero and storing the sale through the DAO doesn't change them, so units
    // that show up later come from a return. The line id can be read without a condition because
    // the sale has a single line.
    LocalReturnRepositoryTest() {
        db.addProduct("p1", 0);
        db.addIngredient("i1", 0.0);
        db.addRecipeLine("p1", "i1", 0.5);
        db.addWorkingTurn("t1", "u1");
        NewSale sale;
        sale.items = {{.productId = "p1", .quantity = 3, .price = 10.0, .total = 30.0}};
        sale.paymentMethod = "cash";
        sale.total = 30.0;
        sale.workingTurnId = "t1";
        saleId = db.run([&sale, this](Connection& c) { return db.app().salesDao().createSale(c, sale); });
        lineId = dao::textValue(db.scalar("SELECT id FROM sale_items"));
    }

    // The quantity is passed on unchecked, so the refusal test can use it to build requests for 0
    // units or for more than the 3 sold.
    NewReturn returnOf(qint64 quantity) const {
        return {
            .saleId = saleId, .items = {{lineId, quantity}}, .reason = ReturnReason::damaged, .userId = "u1"};
    }

    // The return dialog's report, noting the id it was made from.
    ResultReport<QString> dialogReport() {
        return [this](const QString& id) {
            reportedId = id;
            return interceptor.syncSaleReturn(id);
        };
    }

    // Filled in by the constructor body, after the repository below has been constructed.
    QString saleId;
    QString lineId;
    // Stays empty until the report is called, which is how a test can tell that a refused return
    // never reached it.
    std::optional<QString> reportedId;
    LocalReturnRepository repository{db.app(), interceptor};
};

// Returning 2 of 3 units gives back 2 of p1 and 2 * 0.5 = 1.0 of i1, and adds 2 * 10.0 = 20.0 to
// the returned total of the sale.
TEST_F(LocalReturnRepositoryTest, CreateGivesTheStockBackAndHandsTheReportTheStoredReturn) {
    const QString id = test::resultOf(repository.createReturn(returnOf(2), dialogReport()));
    EXPECT_EQ(reportedId, id);
    EXPECT_EQ(db.productStock("p1"), 2);
    EXPECT_DOUBLE_EQ(db.ingredientStock("i1"), 1.0);
    EXPECT_EQ(dao::integerValue(db.scalar("SELECT returned_quantity FROM sale_items")), 2);
    EXPECT_DOUBLE_EQ(dao::realValue(db.scalar("SELECT returned_total FROM sales")), 20.0);

    std::vector<QString> entities;
    for (const SyncLog& entry : journal())
        entities.push_back(entry.entityType);
    // The order is part of the check: the audit row, the return and its line, the stock changes,
    // and last the sale line and sale with their new totals.
    EXPECT_EQ(entities, (std::vector<QString>{"auditLog", "saleReturn", "saleReturnItem", "product",
                                              "ingredient", "saleItem", "sale"}));
    EXPECT_EQ(stockDeltas(), (std::vector<Delta>{{"product", "p1", 2.0}, {"ingredient", "i1", 1.0}}));
    // Index 5 is the saleItem entry in the order checked above. Its payload carries the returned
    // quantity after the return, not only the fact that the line changed.
    const SyncLog saleLine = journal()[5];
    EXPECT_EQ(Json::parse(saleLine.payload.toStdString())["returnedQuantity"], 2);
}

// An empty callback is allowed. The return is still stored, but not even an audit entry reaches
// the journal.
TEST_F(LocalReturnRepositoryTest, WithoutAReportTheReturnIsStoredAndNothingJournalled) {
    EXPECT_FALSE(test::resultOf(repository.createReturn(returnOf(1), {})).isEmpty());
    EXPECT_EQ(db.count("sale_returns"), 1);
    EXPECT_TRUE(journal().empty());
}

// All four cases share one database, which works because a refusal must leave nothing behind for
// the next one.
TEST_F(LocalReturnRepositoryTest, RefusedReturnsChangeAndReportNothing) {
    struct Case {
        const char* name;
        NewReturn saleReturn;
        QString failure;
    };
    // Both variants start from a valid return of 1 unit and break a single thing, so the expected
    // message can only come from that change.
    NewReturn unknownLine = returnOf(1);
    unknownLine.items[0].saleItemId = "nope";
    NewReturn empty = returnOf(1);
    empty.items.clear();
    const Case cases[] = {
        {"more than sold", returnOf(4), "No se puede devolver más de lo vendido. Disponible: 3"},
        {"zero units", returnOf(0), currentL10n().sLaCantidadADevolverDebeSerPositiva()},
        {"unknown line", unknownLine, currentL10n().sNoSeEncontroElArticuloDeLaVenta()},
        {"no lines", empty, currentL10n().sNoHayArticulosParaDevolver()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::finish(repository.createReturn(c.saleReturn, dialogReport())).failure, c.failure);
        EXPECT_EQ(reportedId, std::nullopt);
        EXPECT_EQ(db.count("sale_returns"), 0);
        EXPECT_EQ(db.productStock("p1"), 0);
        EXPECT_TRUE(journal().empty());
    }
}

TEST_F(LocalReturnRepositoryTest, DeleteUndoesTheReturnAndReportsTheDelete) {
    // Created without a report so that the journal is still empty when the delete starts.
    const QString id = test::resultOf(repository.createReturn(returnOf(2), {}));
    EXPECT_TRUE(test::resultOf(repository.deleteById(id)).success());
    // The 2 units and the 1.0 of i1 that the return gave back are taken out again, and both
    // counters on the sale go back to zero.
    EXPECT_EQ(db.productStock("p1"), 0);
    EXPECT_DOUBLE_EQ(db.ingredientStock("i1"), 0.0);
    EXPECT_EQ(dao::integerValue(db.scalar("SELECT returned_quantity FROM sale_items")), 0);
    EXPECT_DOUBLE_EQ(dao::realValue(db.scalar("SELECT returned_total FROM sales")), 0.0);
    const std::vector<SyncLog> entries = journal();
    ASSERT_EQ(entries.size(), 2u); // the audit row, then the delete
    EXPECT_EQ(entries[1].entityType, "saleReturn");
    EXPECT_EQ(entries[1].opType, "delete");
    EXPECT_EQ(entries[1].entityId, id);
}

TEST_F(LocalReturnRepositoryTest, ListsAndSummarisesTheReturns) {
    (void)test::resultOf(repository.createReturn(returnOf(1), {}));
    QObject receiver;
    std::vector<ReturnsSummary> summaries;
    const WatchHandle handle =
        repository.watchReturnsSummary(std::nullopt, std::nullopt)
            .listen([&summaries](ReturnsSummary s) { summaries.push_back(s); }, &receiver);
    db.settle();
    // The return was stored before listening began, so a single summary arrives and already counts
    // it: 1 unit at 10.0.
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].count, 1);
    EXPECT_DOUBLE_EQ(summaries[0].totalReturns, 10.0);
    EXPECT_EQ(test::resultOf(repository.getAll()).size(), 1u);
}

} // namespace
} // namespace brixo
