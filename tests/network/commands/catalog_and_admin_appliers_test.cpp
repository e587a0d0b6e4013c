/*
 * Sends commands for catalog and administration records through the mutation service into a real
 * database and reads the tables back with SQL. Successful commands go through execute(); rejected
 * ones go through failure(), which also checks that the journal has not grown. Columns are often
 * joined into one text, so that a single comparison covers a row; a null in one of them would turn
 * the whole text into null. The steps of a test build on each other, since later commands change
 * or delete the rows written by earlier ones.
 */
#include "applier_test_fixture.h"

namespace brixo {
namespace {

class CatalogAndAdminAppliersTest : public test::ApplierTest {
protected:
    CatalogAndAdminAppliersTest() {
        // These are the rows that the commands below refer to. The recipe line p1 with i1 exists
        // from the start, so one test can change it and add i2 beside it.
        m_db.addUser("u1");
        m_db.addProduct("p1", 0);
        m_db.addIngredient("i1", 0);
        m_db.addIngredient("i2", 0);
        m_db.addRecipeLine("p1", "i1", 0.5);
        m_db.addArea("a1");
        m_db.addArea("a2");
        m_db.execute("INSERT INTO currencies (id, code, name, exchange_rate, symbol, is_base) VALUES "
                     "('c1', 'MXN', 'Peso', 1.0, '$', 0)");
    }

    SqlValue column(const QString& sql) { return value(sql); }
};

TEST_F(CatalogAndAdminAppliersTest, TaxIsCreatedThenReplacedKeepingUnsentIconAndCreationTime) {
    EXPECT_APPLIED(execute(
        Command::create("tax", Json{{"id", "t1"}, {"name", "IVA"}, {"rate", 16.0}, {"iconCode", 5}})));
    // Kept for the comparison after the update, which must not renew the creation time.
    const SqlValue createdAt = column("SELECT created_at FROM taxes");
    EXPECT_EQ(column("SELECT is_active FROM taxes"), SqlValue(qint64(1)));

    // The update names no icon code, and the 5 from the creation stays. In the joined text the
    // rate reads 8.0 because it is stored as a real number, and false reads 0.
    EXPECT_APPLIED(execute(Command::update(
        "tax", "t1", Json{{"id", "t1"}, {"name", "IVA reducido"}, {"rate", 8.0}, {"isActive", false}})));
    EXPECT_EQ(column("SELECT name || '/' || rate || '/' || is_active || '/' || icon_code FROM taxes"),
              SqlValue(QStringLiteral("IVA reducido/8.0/0/5")));
    EXPECT_EQ(column("SELECT created_at FROM taxes"), createdAt);
    EXPECT_NE(column("SELECT updated_at FROM taxes"), SqlValue());

    EXPECT_APPLIED(execute(Command::delete_("tax", "t1")));
    EXPECT_EQ(m_db.count("taxes"), 0);
}

TEST_F(CatalogAndAdminAppliersTest, ExchangeRateWithoutIdIsWrittenUnderTheEntityId) {
    // Neither an id nor a rate is sent, and the creation time is not a date. The command still
    // succeeds, with the entity id as the row's id and 1.0 as the rate.
    EXPECT_APPLIED(
        execute(Command::update("exchangeRate", "r1", Json{{"currencyId", "c1"}, {"createdAt", "soon"}})));
    EXPECT_EQ(column("SELECT id || '/' || rate FROM exchange_rates"), SqlValue(QStringLiteral("r1/1.0")));

    EXPECT_APPLIED(
        execute(Command::update("exchangeRate", "r1", Json{{"currencyId", "c1"}, {"rate", 17.5}})));
    EXPECT_EQ(column("SELECT rate FROM exchange_rates"), SqlValue(17.5));
    // Unlike the rate, the currency has no default, so leaving it out fails the command.
    EXPECT_EQ(failure(Command::update("exchangeRate", "r2", Json{{"rate", 2.0}})),
              "Exception: Field currencyId is required");
    EXPECT_APPLIED(execute(Command::delete_("exchangeRate", "r1")));
    EXPECT_EQ(m_db.count("exchange_rates"), 0);
}

TEST_F(CatalogAndAdminAppliersTest, RecipeLinkIsNamedByDataOrByItsEntityId) {
    // Without ids in the data the entity id is split at the bar into product p1 and ingredient i2.
    EXPECT_APPLIED(execute(Command::update("productIngredient", "p1|i2", Json{{"quantity", 2.0}})));
    // The entity id "x" names no link; the two ids in the data decide. This link already exists
    // with 0.5, so its quantity is changed and no second row is added.
    EXPECT_APPLIED(execute(Command::update(
        "productIngredient", "x", Json{{"productId", "p1"}, {"ingredientId", "i1"}, {"quantity", 0.75}})));
    // The inner query sorts the rows so that the joined text can be compared as a whole.
    EXPECT_EQ(column("SELECT group_concat(ingredient_id || '=' || quantity, ',') FROM "
                     "(SELECT * FROM product_ingredients ORDER BY ingredient_id)"),
              SqlValue(QStringLiteral("i1=0.75,i2=2.0")));

    // An entity id without a bar gives no ingredient. The command reports success but writes
    // nothing.
    EXPECT_APPLIED(execute(Command::update("productIngredient", "p1", Json{{"quantity", 1.0}})));
    EXPECT_EQ(m_db.count("product_ingredients"), 2) << "no ingredient id: nothing";
    EXPECT_APPLIED(execute(Command::delete_("productIngredient", "p1|i2")));
    EXPECT_EQ(m_db.count("product_ingredients"), 1);
}

// The frequency as sent, the one stored and the schedule written when none is sent.
TEST_F(CatalogAndAdminAppliersTest, FixedExpenseWithoutScheduleGetsItsFrequencysDefault) {
    // An unknown name such as "fortnightly" and a null both fall back to monthly, and the schedule
    // follows the stored frequency, not the sent one.
    const std::vector<std::tuple<Json, const char*, const char*>> cases{
        {"daily", "daily", R"({"hours":[8]})"},
        {"weekly", "weekly", R"({"daysOfWeek":[1]})"},
        {"annual", "annual", R"({"months":[1],"daysOfMonth":[1]})"},
        {"fortnightly", "monthly", R"({"daysOfMonth":[1]})"},
        {nullptr, "monthly", R"({"daysOfMonth":[1]})"},
    };
    for (const auto& [sent, stored, schedule] : cases) {
        // Each round creates f1 again, which overwrites the row of the round before. The table
        // therefore holds one row, and the queries need no condition.
        EXPECT_APPLIED(execute(Command::create(
            "fixedExpense",
            Json{{"id", "f1"}, {"description", "Renta"}, {"userId", "u1"}, {"frequency", sent}})));
        EXPECT_EQ(column("SELECT frequency FROM fixed_expenses"), SqlValue(QString::fromLatin1(stored)))
            << sent;
        EXPECT_EQ(column("SELECT schedule_data FROM fixed_expenses"), SqlValue(QString::fromLatin1(schedule)))
            << sent;
    }
    // What the last round left unsent: category, amount, interval and active flag have their
    // defaults.
    EXPECT_EQ(column("SELECT category || '/' || amount || '/' || frequency_interval || '/' || active FROM "
                     "fixed_expenses"),
              SqlValue(QStringLiteral("Otro/0.0/1/1")));

    // The interval 2.7 is cut to 2, not rounded to 3, and a schedule that is sent is stored as it
    // is. The expected text is simply the 2 followed by that schedule.
    EXPECT_APPLIED(execute(Command::update("fixedExpense", "f1",
                                           Json{{"id", "f1"},
                                                {"description", "Renta"},
                                                {"userId", "u1"},
                                                {"frequencyInterval", 2.7},
                                                {"scheduleData", R"({"daysOfMonth":[15]})"}})));
    EXPECT_EQ(column("SELECT frequency_interval || schedule_data FROM fixed_expenses"),
              SqlValue(QStringLiteral(R"(2{"daysOfMonth":[15]})")));
    EXPECT_EQ(failure(Command::create("fixedExpense", Json{{"id", "f2"}, {"userId", "u1"}})),
              "Exception: Field description is required");
    EXPECT_APPLIED(execute(Command::delete_("fixedExpense", "f1")));
    EXPECT_EQ(m_db.count("fixed_expenses"), 0);
}

TEST_F(CatalogAndAdminAppliersTest, UserAreasAreReplacedAndDeletedUnderEitherIdForm) {
    // The area a1 is listed twice but gives one link, so three entries make two rows.
    EXPECT_APPLIED(
        execute(Command::update("userArea", "u1", Json{{"userId", "u1"}, {"areaIds", {"a1", "a2", "a1"}}})));
    EXPECT_EQ(m_db.count("user_areas"), 2);
    // The number 2 in the list fails the whole command. Both existing links stay, as the deletions
    // below need them.
    EXPECT_EQ(failure(Command::update("userArea", "u1", Json{{"userId", "u1"}, {"areaIds", {"a1", 2}}})),
              "Exception: Field areaIds holds a value that is not a text");

    // The first form joins user and area with a colon; the second, further down, is the id of the
    // row itself.
    EXPECT_APPLIED(execute(Command::delete_("userArea", "u1:a1")));
    EXPECT_EQ(column("SELECT area_id FROM user_areas"), SqlValue(QStringLiteral("a2")));
    const QString rowId = std::get<QString>(column("SELECT id FROM user_areas"));
    EXPECT_APPLIED(execute(Command::delete_("userArea", rowId)));
    EXPECT_EQ(m_db.count("user_areas"), 0);
}

// The entry's author is the acting user when there is one, whatever the data claims.
TEST_F(CatalogAndAdminAppliersTest, AuditLogEntryIsWrittenForTheActingUser) {
    m_db.addUser("u2", "Ana");
    const Json data{{"entityType", "product"}, {"userId", "u1"}, {"userName", "Otro"}, {"userRole", "admin"}};
    // Nobody is signed in yet, so the author is taken from the data. The action was not sent and
    // becomes "create".
    EXPECT_APPLIED(execute(Command::update("auditLog", "l1", data)));
    EXPECT_EQ(column("SELECT id || '/' || action || '/' || user_id || '/' || user_name || '/' || user_role "
                     "FROM audit_logs"),
              SqlValue(QStringLiteral("l1/create/u1/Otro/admin")));

    // The same data is written under the same id again, but now the signed-in user replaces all
    // three author fields.
    m_users.signIn({"u2", "Ana", UserRole::waiter});
    EXPECT_APPLIED(execute(Command::update("auditLog", "l1", data)));
    EXPECT_EQ(column("SELECT user_id || '/' || user_name || '/' || user_role FROM audit_logs"),
              SqlValue(QStringLiteral("u2/Ana/waiter")));

    m_users.signOut();
    // A missing action has a default, but one that is sent and not known is rejected.
    EXPECT_EQ(failure(Command::update("auditLog", "l2", Json{{"action", "explode"}})),
              "Exception: Field action is not a known name");
    EXPECT_APPLIED(execute(Command::delete_("auditLog", "l1")));
    EXPECT_EQ(m_db.count("audit_logs"), 0);
}

TEST_F(CatalogAndAdminAppliersTest, NoResultOrJournalRowCarriesAPassword) {
    // The password is sent with a payment method and not with a user, to show that its removal
    // does not depend on the kind of record.
    const CommandResult result = execute(
        Command::create("paymentMethod", Json{{"id", "pm1"}, {"label", "Vales"}, {"password", "secreto"}}));
    // The checks below dereference the result data, so the test has to stop here if there is none.
    ASSERT_TRUE(result.success());
    ASSERT_TRUE(result.resultData());
    EXPECT_FALSE(result.resultData()->contains("password"));
    EXPECT_EQ((*result.resultData())["label"], "Vales");
    // The search is for the value and not for the field name, so a copy under another name would
    // be found too.
    EXPECT_EQ(value("SELECT COUNT(*) FROM sync_logs WHERE payload LIKE '%secreto%'"), SqlValue(qint64(0)));
}

} // namespace
} // namespace brixo
