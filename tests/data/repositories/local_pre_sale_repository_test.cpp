/*
 * Tests creating a pre-sale for a tab and resetting one to active, with the stored row, the report
 * callback and the journal checked together. Each write hands the stored pre-sale to the report
 * and then runs the Capture it returns. Creating is repeatable: a tab that already has an active
 * pre-sale gets the same id back without a new row or report. A capture that throws takes the
 * write and its audit row down with it.
 */
#include "data/repositories/local_pre_sale_repository.h"
#include "data/repositories/repository_fixture.h"

namespace brixo {
namespace {

// A tab "c1" of Ana without a pre-sale; every report is recorded and journalled as the cart notifier does.
class PreSaleRepositoryTest : public test::RepositoryTest {
protected:
    PreSaleRepositoryTest() { db.addCartInstance("c1", "u1"); }

    PreSaleReport createReport() {
        return [this](const PreSale& preSale) {
            reported.push_back(preSale);
            return interceptor.syncPreSaleCreate(preSale.id);
        };
    }
    // Journals the whole pre-sale as JSON in an update entry, while createReport gives the
    // interceptor only the id.
    PreSaleReport resetReport() {
        return [this](const PreSale& preSale) {
            reported.push_back(preSale);
            return routeOperation(capturedOperation(OperationType::update, QStringLiteral("preSale"),
                                                    preSale.id, preSale.toJson()));
        };
    }

    std::vector<PreSale> reported;
    LocalPreSaleRepository preSales{db.app(), interceptor};
};

TEST_F(PreSaleRepositoryTest, ANewPreSaleIsReportedAsStoredAndAnExistingOneNotAgain) {
    const QString id = test::resultOf(preSales.createPreSale("c1", createReport()));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].id, id);
    EXPECT_EQ(reported[0].cartInstanceId, "c1");
    EXPECT_EQ(reported[0].status, PreSaleStatus::active);
    EXPECT_FALSE(reported[0].saleId);
    // Reading by tab and by id must both return exactly the pre-sale the report received.
    EXPECT_EQ(test::resultOf(preSales.getByCartInstanceId("c1")), reported[0]);
    EXPECT_EQ(test::resultOf(preSales.getById(id)), reported[0]);

    // The tab's active pre-sale is answered again: nothing written, nothing reported.
    EXPECT_EQ(test::resultOf(preSales.createPreSale("c1", createReport())), id);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(db.count("pre_sales"), 1);
    const std::vector<SyncLog> entries = journal();
    ASSERT_EQ(entries.size(), 2u); // the audit row, then the pre-sale
    EXPECT_EQ(entries[1].entityType, "preSale");
    EXPECT_EQ(entries[1].opType, "create");
    EXPECT_EQ(entries[1].entityId, id);
}

TEST_F(PreSaleRepositoryTest, ResetReportsThePreSaleActiveWithoutASale) {
    db.addPreSale("ps1", "c1");
    // Moves the seeded pre-sale out of active, so the reset has a visible change to make.
    db.execute("UPDATE pre_sales SET status = 'paid' WHERE id = 'ps1'");
    EXPECT_EQ(test::finish(preSales.resetToActive("ps1", resetReport())).failure, "");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].status, PreSaleStatus::active);
    EXPECT_FALSE(reported[0].saleId);
    EXPECT_TRUE(reported[0].updatedAt);
    const std::vector<SyncLog> entries = journal();
    // The reset journals just the pre-sale itself, without the audit row that a create adds.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Json::parse(entries[0].payload.toStdString())["status"], "active");
}

TEST_F(PreSaleRepositoryTest, WritesThatFailOrFindNothingReportNothing) {
    // The two unknown ids behave differently: creating for a missing tab fails, while resetting a
    // missing pre-sale succeeds and does nothing.
    EXPECT_NE(test::finish(preSales.createPreSale("nope", createReport())).failure, "");
    EXPECT_EQ(test::finish(preSales.resetToActive("nope", resetReport())).failure, "");
    EXPECT_TRUE(reported.empty());

    auto failing = [](const PreSale&) -> Capture {
        // Throws when the capture runs, by which time the pre-sale has been written; the zero
        // counts below therefore prove a rollback.
        return [](CaptureRecorder&) { throw PlainError(QStringLiteral("journal full")); };
    };
    EXPECT_EQ(test::finish(preSales.createPreSale("c1", failing)).failure, "journal full");
    EXPECT_EQ(db.count("pre_sales"), 0);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(db.count("audit_logs"), 0);
}

} // namespace
} // namespace brixo
