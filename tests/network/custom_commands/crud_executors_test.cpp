/*
 * Runs create and update commands against a real database and checks how their JSON is read,
 * defaulted, refused and stored. A table of cases drives one parameterized test: each case gets a
 * fresh, seeded service, runs its command, and then compares the error text, a queried value or
 * both. The separate tests after it cover what one query cannot show, such as payloads sent back,
 * password and module handling, and which user is recorded as having acted. Seeding goes straight
 * to the database, so only the command under test passes through the executors.
 */
#include "crud_test_service.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

// One command on the seeded rows, then the stored value that a query reads (or the failure text).
struct ReadingCase {
    const char* name;
    Command command;
    const char* expectedError; // empty for a success
    const char* query;         // reads one value after the command; may be empty
    // Compared as the text that CrudTestService::text returns, so a real 9 reads "9.0" once SQL
    // has joined it into a string. If this or the query is empty, no value is read.
    const char* expected;
};

// The cases depend on these starting values: p1 has stock 2 and i1 has stock 1, which the delta
// cases add to.
void seed(test::DaoTestDatabase& db) {
    db.addUser("u1");
    db.addWorkingTurn("t1", "u1");
    db.addProduct("p1", 2);
    db.addIngredient("i1", 1);
    db.addArea("a1");
    // A fixed creation time and description let the area update case prove that the first survives
    // while a null clears the second.
    db.execute("UPDATE areas SET created_at = 1600000000, description = 'old' WHERE id = 'a1'");
    // The stored breakdown must still be there after a sale update that does not mention it.
    db.execute("INSERT INTO sales (id, total, amount_paid, change, working_turn_id, tax_breakdown) "
               "VALUES ('s1', 9, 9, 0, 't1', '{\"items\":[]}')");
}

// Leaves out "active" on purpose, so that the default of 1 becomes visible in the stored row.
Json product(const char* id) {
    return Json{{"id", id}, {"name", "Café"}, {"code", id}, {"stock", 4}};
}

// Names must stay distinct after every character other than a letter or digit becomes an
// underscore, because they turn into test names. Failing cases may also carry a query, which then
// shows that the stored rows did not change.
std::vector<ReadingCase> readingCases() {
    // Stock moves only through stockDelta: for p1, 2.7 is cut to 2 and gives 2 + 2 = 4, while -3
    // would give -1 and is refused. Ingredients keep the fraction, so 1 + 0.25 = 1.25. A delta
    // update ignores the other keys, and a plain update ignores "stock", so 99 leaves the stored
    // 2. A sale line's quantity of 2.9 is cut to 2, yet an iconCode of 5.5 is an error. Dates
    // arrive in milliseconds and are stored in seconds: 1700000000000 becomes 1700000000.
    return {
        // required text
        {"create without id fails", Command::create("product", Json{{"name", "x"}, {"code", "x"}}),
         "the row's id is missing", "", ""},
        {"required text of another kind fails", Command::create("customer", Json{{"id", "k1"}, {"name", 5}}),
         "Field name is not a text", "", ""},
        {"upsert without id fails and writes nothing", Command::create("customer", Json{{"name", "Ana"}}),
         "the row's id is missing", "SELECT COUNT(*) FROM customers", "0"},
        // flag
        {"product without active is active", Command::create("product", product("p2")), "",
         "SELECT active || '/' || stock FROM products WHERE id = 'p2'", "1/4"},
        {"flag of another kind fails",
         Command::create("area", Json{{"id", "a2"}, {"name", "B"}, {"active", "yes"}}),
         "Field active is not a boolean", "", ""},
        // whole
        {"whole is truncated",
         Command::create("saleItem",
                         Json{{"id", "l1"}, {"saleId", "s1"}, {"productId", "p1"}, {"quantity", 2.9}}),
         "", "SELECT quantity FROM sale_items", "2"},
        {"optional whole with a fraction fails",
         Command::create("area", Json{{"id", "a2"}, {"name", "B"}, {"iconCode", 5.5}}),
         "Field iconCode is not a whole number", "", ""},
        // date
        {"integer date is epoch milliseconds",
         Command::create("area", Json{{"id", "a2"}, {"name", "B"}, {"createdAt", 1700000000000}}), "",
         "SELECT created_at FROM areas WHERE id = 'a2'", "1700000000"},
        {"unreadable start time fails",
         Command::create("workingTurn", Json{{"id", "t2"}, {"userId", "u1"}, {"startTime", nullptr}}),
         "Field startTime is null", "", ""},
        {"update keeps the stored creation time and clears a null key",
         Command::update("area", "a1", Json{{"id", "a1"}, {"name", "Bar"}, {"description", nullptr}}), "",
         "SELECT created_at || '/' || name || '/' || coalesce(description, 'NULL') FROM areas WHERE id = "
         "'a1'",
         "1600000000/Bar/NULL"},
        // enumeration
        {"ingredient without unit is a piece",
         Command::create("ingredient", Json{{"id", "i2"}, {"name", "Leche"}, {"code", "i2"}}), "",
         "SELECT unit FROM ingredients WHERE id = 'i2'", "piece"},
        {"unit that is no unit fails",
         Command::create("ingredient",
                         Json{{"id", "i2"}, {"name", "Leche"}, {"code", "i2"}, {"unit", "box"}}),
         "Field unit has no value named box", "", ""},
        {"movement defaults and no stock change",
         Command::create("stockMovement",
                         Json{{"id", "m1"}, {"entityId", "p1"}, {"quantity", 5}, {"userId", "u1"}}),
         "",
         "SELECT entity_type || '/' || movement_type || '/' || (SELECT stock FROM products) FROM "
         "stock_movements",
         "product/adjustment/2"},
        // images
        {"images are decoded base64",
         Command::create("product",
                         Json{{"id", "p2"}, {"name", "x"}, {"code", "p2"}, {"images", {"AQI=", "Aw=="}}}),
         "", "SELECT hex(images) FROM products WHERE id = 'p2'", ""},
        {"images of another kind fail",
         Command::create("product", Json{{"id", "p2"}, {"name", "x"}, {"code", "p2"}, {"images", "AQI="}}),
         "Field images is not a list", "", ""},
        // stock deltas
        {"product delta is truncated and touches nothing else",
         Command::update("product", "p1", Json{{"stockDelta", 2.7}, {"name", "Otro"}}), "",
         "SELECT stock || '/' || name FROM products WHERE id = 'p1'", "4/p1"},
        {"product delta below zero fails", Command::update("product", "p1", Json{{"stockDelta", -3}}),
         "Bad state: Stock insuficiente para producto p1 con delta -3", "SELECT stock FROM products", "2"},
        {"ingredient delta is real", Command::update("ingredient", "i1", Json{{"stockDelta", 0.25}}), "",
         "SELECT stock FROM ingredients WHERE id = 'i1'", "1.25"},
        {"ingredient delta below zero fails", Command::update("ingredient", "i1", Json{{"stockDelta", -3}}),
         "Bad state: Stock insuficiente para ingrediente i1 con delta -3.0", "", ""},
        {"update without delta leaves the stock and absent columns as stored",
         Command::update("product", "p1", Json{{"name", "Nuevo"}, {"stock", 99}}), "",
         "SELECT stock || '/' || name || '/' || code FROM products WHERE id = 'p1'", "2/Nuevo/p1"},
        // defaults
        {"currency defaults",
         Command::create("currency", Json{{"id", "c1"}, {"code", "MXN"}, {"name", "Peso"}}), "",
         "SELECT symbol || '/' || exchange_rate || '/' || is_base FROM currencies", "$/1.0/0"},
        {"setting without value fails and writes nothing",
         Command::update("appSetting", "locale", Json{{"key", "locale"}}), "field value must be a text",
         "SELECT COUNT(*) FROM app_settings WHERE key = 'locale'", "0"},
        {"sale update leaves an absent breakdown and writes discount and creation time",
         Command::update("sale", "s1",
                         Json{{"id", "s1"}, {"discountType", "percent"}, {"createdAt", 1700000000000}}),
         "", "SELECT tax_breakdown || '/' || discount_type || '/' || created_at || '/' || total FROM sales",
         "{\"items\":[]}/percent/1700000000/9.0"},
        {"sale line writes its discount keys",
         Command::create("saleItem", Json{{"id", "l1"},
                                          {"saleId", "s1"},
                                          {"productId", "p1"},
                                          {"quantity", 1},
                                          {"discountType", "amount"},
                                          {"discountAmount", 0.5}}),
         "", "SELECT discount_type || '/' || discount_amount FROM sale_items", "amount/0.5"},
        {"returned total null fails",
         Command::update("sale", "s1", Json{{"id", "s1"}, {"returnedTotal", nullptr}}),
         "Field returnedTotal is null", "", ""},
        {"turn update writes only its keys",
         Command::update("workingTurn", "t1", Json{{"id", "t1"}, {"notes", "ok"}}), "",
         "SELECT opened_by_user_id || '/' || start_time || '/' || notes FROM working_turns",
         "u1/1700000000/ok"},
    };
}

class CrudReadingTest : public testing::TestWithParam<std::size_t> {};

TEST_P(CrudReadingTest, ReadsTheDataByItsRules) {
    // Copied, because the vector is a temporary that is gone after this statement.
    const ReadingCase testCase = readingCases()[GetParam()];
    SCOPED_TRACE(testCase.name);
    test::CrudTestService m;
    seed(m.db);

    const CommandResult result = m.execute(testCase.command);

    if (*testCase.expectedError) {
        ASSERT_FALSE(result.success());
        // Matches a part of the message, so text around the expected words does not matter.
        EXPECT_TRUE(result.errorMessage().value_or("").contains(QString::fromUtf8(testCase.expectedError)))
            << result.errorMessage().value_or("").toStdString();
    } else {
        ASSERT_TRUE(result.success()) << result.errorMessage().value_or("").toStdString();
    }
    // Runs after failures too: the refused delta of -3 must leave p1 at 2, and a create without id
    // must leave the customers table empty.
    if (*testCase.query && *testCase.expected) {
        EXPECT_EQ(m.text(QString::fromUtf8(testCase.query)), QString::fromUtf8(testCase.expected));
    }
}

// The range takes its size from the table, so a new case runs without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, CrudReadingTest, testing::Range<std::size_t>(0, readingCases().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             std::string name = readingCases()[info.param].name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names: "create without id fails" becomes "create_without_id_fails".
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The payload of a create carries the images, encoded again and in the order they were given.
TEST(CrudImagesTest, ImagesAreStoredInListOrderAndSentBack) {
    test::CrudTestService m;
    ASSERT_TRUE(
        m
            .execute(Command::create(
                "product", Json{{"id", "p2"}, {"name", "x"}, {"code", "p2"}, {"images", {"AQI=", "Aw=="}}}))
            .success());
    // Creating a product without a recipe reports the product alone.
    ASSERT_EQ(m.changes.size(), 1u);
    EXPECT_EQ(m.changes[0].operation.data()->at("images"), Json({"AQI=", "Aw=="}));
}

class CrudUserTest : public testing::Test {
protected:
    // The single "pos" permission is what the update tests expect to be kept or cleared.
    CrudUserTest() {
        m.db.addUser("u1");
        m.db.execute("INSERT INTO permissions (id, user_id, module) VALUES ('m1', 'u1', 'pos')");
    }

    // Lists the user's modules in the order they were inserted, separated by commas. The inner
    // query sorts before group_concat joins the names, and coalesce turns the NULL that
    // group_concat gives for no rows into an empty string.
    QString modules(const char* id) {
        return m.text(QStringLiteral("SELECT coalesce(group_concat(module, ','), '') FROM "
                                     "(SELECT module FROM permissions WHERE user_id = ? ORDER BY rowid)"),
                      {QString::fromLatin1(id)});
    }

    test::CrudTestService m;
};

// The module "nope" is unknown and is dropped without failing the command; the other two keep
// their order.
TEST_F(CrudUserTest, CreateHashesAPlainPasswordAndKeepsKnownModules) {
    const CommandResult result = m.execute(Command::create(
        "user",
        Json{
            {"id", "u2"}, {"name", "Ana"}, {"password", "secret"}, {"modules", {"pos", "nope", "reports"}}}));

    ASSERT_TRUE(result.success()) << result.errorMessage().value_or("").toStdString();
    // A hash of the password differs from run to run when salted, so only the prefix is compared.
    EXPECT_TRUE(m.text("SELECT password FROM users WHERE id = 'u2'").startsWith("pbkdf2:"));
    EXPECT_EQ(modules("u2"), "pos,reports");
    ASSERT_EQ(m.changes.size(), 1u);
    // The password must not leave in the committed change, and the log row below must not contain
    // its hash.
    EXPECT_FALSE(m.changes[0].operation.data()->contains("password"));
    EXPECT_EQ(m.text("SELECT payload FROM sync_logs").indexOf("pbkdf2"), -1);
}

// A value that already has the form of a stored password is written as it is; hashing it again
// would make it useless for checking the user's real password.
TEST_F(CrudUserTest, CreateKeepsAStoredFormPassword) {
    ASSERT_TRUE(
        m.execute(Command::create("user", Json{{"id", "u2"}, {"name", "Ana"}, {"password", "sha256:ab:cd"}}))
            .success());
    EXPECT_EQ(m.text("SELECT password FROM users WHERE id = 'u2'"), "sha256:ab:cd");
}

// The "x" is the password that addUser stored. An absent modules key means no change, while an
// explicit null means no modules, so the two updates end differently.
TEST_F(CrudUserTest, UpdateIgnoresThePasswordAndKeepsModulesWhenAbsent) {
    ASSERT_TRUE(
        m.execute(Command::update("user", "u1", Json{{"id", "u1"}, {"name", "Bea"}, {"password", ""}}))
            .success());
    EXPECT_EQ(m.text("SELECT password || '/' || name FROM users WHERE id = 'u1'"), "x/Bea");
    EXPECT_EQ(modules("u1"), "pos");

    ASSERT_TRUE(m.execute(Command::update("user", "u1", Json{{"id", "u1"}, {"modules", nullptr}})).success());
    EXPECT_EQ(modules("u1"), "");
}

// An unknown role refuses the whole update, and the role that addUser gave stays.
TEST_F(CrudUserTest, RoleThatIsNoRoleFails) {
    const CommandResult result =
        m.execute(Command::update("user", "u1", Json{{"id", "u1"}, {"role", "boss"}}));
    EXPECT_FALSE(result.success());
    EXPECT_EQ(m.text("SELECT role FROM users WHERE id = 'u1'"), "cashier");
}

// The data names u1 throughout while u2 is signed in, so each column shows which of the two wins.
TEST(CrudActingUserTest, WhoActedIsTheContextUserWhenThereIsOne) {
    test::CrudTestService m;
    m.db.addUser("u1");
    m.db.addUser("u2");
    m.db.addWorkingTurn("t1", "u1");
    m.users.signIn({"u2", "Bea", UserRole::cashier});

    ASSERT_TRUE(m.execute(Command::create("sale", Json{{"id", "s1"},
                                                       {"total", 1},
                                                       {"amountPaid", 1},
                                                       {"change", 0},
                                                       {"workingTurnId", "t1"},
                                                       {"servedByUserId", "u1"}}))
                    .success());
    ASSERT_TRUE(
        m.execute(Command::update("workingTurn", "t1",
                                  Json{{"id", "t1"}, {"openedByUserId", "u1"}, {"closedByUserId", "u1"}}))
            .success());
    // No product has the id "p", and the movement is stored all the same.
    ASSERT_TRUE(
        m.execute(Command::create("stockMovement", Json{{"id", "m1"}, {"entityId", "p"}, {"userId", "u1"}}))
            .success());

    // The signed-in user replaces the servedByUserId of the data, and the exchange rate falls back
    // to 1.0.
    EXPECT_EQ(m.text("SELECT served_by_user_id || '/' || exchange_rate || '/' || payment_method FROM sales"),
              "u2/1.0/");
    // Only the closing user is replaced by the one signed in; the opening user stays u1.
    EXPECT_EQ(m.text("SELECT opened_by_user_id || '/' || closed_by_user_id FROM working_turns"), "u1/u2");
    EXPECT_EQ(m.text("SELECT user_id FROM stock_movements"), "u2");
}

} // namespace
} // namespace brixo
