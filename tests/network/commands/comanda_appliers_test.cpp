/*
 * Checks what comanda and comandaItem commands leave in the database and which operations they
 * report. The fixture first stores the rows a comanda refers to. Tests then send commands through
 * execute when only the stored state matters, through collect when the reported operations do, and
 * through failure when the error text does, and read columns back with plain SQL.
 */
#include "applier_test_fixture.h"

namespace brixo {
namespace {

class ComandaAppliersTest : public test::ApplierTest {
protected:
    ComandaAppliersTest() {
        m_db.addUser("u1");
        m_db.addProduct("p1", 10);
        m_db.addArea("a1");
        m_db.addWorkingTurn("wt1", "u1");
        m_db.addPreSale("ps1");
    }

    // Keys in extra replace the defaults of the same name, since update overwrites.
    CommandResult createComanda(Json extra = Json::object()) {
        Json data{{"id", "k1"}, {"areaId", "a1"}, {"preSaleId", "ps1"}, {"workingTurnId", "wt1"}};
        data.update(extra);
        return execute(Command::create("comanda", data));
    }

    // The text is pasted into the SELECT, so an expression such as "status || cancellation_reason"
    // works as well as a column name. The row is always k1.
    SqlValue comandaColumn(const char* column) {
        return value(QStringLiteral("SELECT %1 FROM comandas WHERE id = 'k1'").arg(QLatin1String(column)));
    }
};

TEST_F(ComandaAppliersTest, ComandaWithoutPreSaleIsNotCreatedAndReadsAsADelete) {
    // Only preSaleId is missing. No row is stored, so there is no state to report for k1 and the
    // create is reported as a delete.
    const std::vector<Operation> changes =
        collect(OperationType::create, "comanda", "k1",
                Json{{"id", "k1"}, {"areaId", "a1"}, {"workingTurnId", "wt1"}});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].type(), OperationType::delete_);
    EXPECT_EQ(m_db.count("comandas"), 0);
}

TEST_F(ComandaAppliersTest, StoredComandaTakesStatusReasonAndPriorityOnly) {
    EXPECT_APPLIED(createComanda());
    EXPECT_EQ(comandaColumn("status"), SqlValue(QStringLiteral("pendiente")));

    // No transition check: the sender already moved it.
    EXPECT_APPLIED(execute(Command::update("comanda", "k1", Json{{"id", "k1"}, {"status", "listo"}})));
    EXPECT_EQ(comandaColumn("status"), SqlValue(QStringLiteral("listo")));

    // Read before the update, to prove that 7 was not already the stored priority.
    const SqlValue priorityBefore = comandaColumn("priority");
    EXPECT_APPLIED(
        execute(Command::update("comanda", "k1", Json{{"id", "k1"}, {"priority", 7}, {"areaId", "a2"}})));
    EXPECT_EQ(comandaColumn("priority"), SqlValue(qint64(7)));
    EXPECT_NE(priorityBefore, SqlValue(qint64(7)));
    EXPECT_EQ(comandaColumn("status"), SqlValue(QStringLiteral("listo")));
    EXPECT_EQ(comandaColumn("area_id"), SqlValue(QStringLiteral("a1")));

    EXPECT_APPLIED(execute(Command::update(
        "comanda", "k1", Json{{"id", "k1"}, {"status", "cancelado"}, {"cancellationReason", "Agotado"}})));
    // In SQL, joining with a NULL gives NULL, so one comparison proves that both columns were
    // written.
    EXPECT_EQ(comandaColumn("status || cancellation_reason"), SqlValue(QStringLiteral("canceladoAgotado")));

    // "terminado" is not among the status names, and 2.0 is refused although it is whole, because
    // it is a JSON real.
    const std::vector<std::pair<Json, QString>> refused{
        {Json{{"id", "k1"}, {"status", "terminado"}}, "Exception: Field status is not a known name"},
        {Json{{"id", "k1"}, {"priority", 2.0}}, "Exception: Field priority is not an integer"},
    };
    for (const auto& [data, text] : refused)
        EXPECT_EQ(failure(Command::update("comanda", "k1", data)), text) << data.dump();

    EXPECT_APPLIED(execute(Command::delete_("comanda", "k1")));
    EXPECT_EQ(m_db.count("comandas"), 0);
}

TEST_F(ComandaAppliersTest, ComandaItemIsUpsertedByComandaAndProduct) {
    EXPECT_APPLIED(createComanda());
    const Json item{{"comandaId", "k1"}, {"productId", "p1"}, {"notes", "sin sal"}};
    EXPECT_APPLIED(execute(Command::update("comandaItem", "k1:p1", item)));
    // No quantity was sent, so the new line gets 1.
    EXPECT_EQ(value("SELECT quantity FROM comanda_items"), SqlValue(qint64(1)));

    // The same comanda and product hit the same row. 3.9 is cut to 3, where a real priority would
    // be refused, and the notes not sent this time stay, which gives "3sin sal".
    EXPECT_APPLIED(execute(Command::update(
        "comandaItem", "k1:p1", Json{{"comandaId", "k1"}, {"productId", "p1"}, {"quantity", 3.9}})));
    EXPECT_EQ(m_db.count("comanda_items"), 1);
    EXPECT_EQ(value("SELECT quantity || notes FROM comanda_items"), SqlValue(QStringLiteral("3sin sal")));

    // The id "k1:p1" names the product, but the data must still carry productId.
    EXPECT_EQ(failure(Command::update("comandaItem", "k1:p1", Json{{"comandaId", "k1"}})),
              "Exception: Field productId is required");
}

// The capture names an item by "<comandaId>:<productId>"; the journal and the delete accept both forms and
// the journal carries the stored row id.
TEST_F(ComandaAppliersTest, ComandaItemIsReportedAndDeletedUnderEitherIdForm) {
    EXPECT_APPLIED(createComanda());
    for (const bool byNaturalKey : {true, false}) {
        // Inserted anew in each round, since the delete of the round before removed it.
        m_db.execute(
            "INSERT INTO comanda_items (id, comanda_id, product_id, quantity) VALUES ('it1', 'k1', 'p1', 2)");
        const std::vector<Operation> changes =
            collect(OperationType::delete_, "comandaItem", byNaturalKey ? "k1:p1" : "it1", std::nullopt);
        EXPECT_EQ(m_db.count("comanda_items"), 0) << byNaturalKey;
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].type(), OperationType::delete_);
        EXPECT_EQ(changes[0].entityId(), "it1") << byNaturalKey;
    }

    const std::vector<Operation> created = collect(OperationType::update, "comandaItem", "k1:p1",
                                                   Json{{"comandaId", "k1"}, {"productId", "p1"}});
    ASSERT_EQ(created.size(), 1u);
    // The row is new, yet it is reported as an update, under the id it was stored with and not the
    // "k1:p1" it was sent under.
    EXPECT_EQ(created[0].type(), OperationType::update);
    EXPECT_EQ(created[0].entityId(), std::get<QString>(value("SELECT id FROM comanda_items")));
    EXPECT_EQ((*created[0].data())["id"], created[0].entityId().toStdString());
}

} // namespace
} // namespace brixo
