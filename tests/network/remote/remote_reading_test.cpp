// How the remote repositories read the server's rows and treat the results of their commands.

#include "network/commands/entity_json.h"
#include "remote_repositories_fixture.h"

#include <nlohmann/json.hpp>

namespace brixo::test {
namespace {

// Takes the text of a JSON array of rows, in the form the fake query source hands out as an
// answer.
QueryRows parsedRows(const char* text) {
    QueryRows list;
    for (const Json& row : Json::parse(text))
        list.push_back(row);
    return list;
}

// A fixed moment, so rows do not depend on the clock of the machine.
QDateTime morning() {
    return QDateTime(QDate(2024, 5, 1), QTime(9, 30));
}

// Builds the row with the program's own writer and not by hand, so the reader is tested against
// the shape that writer gives.
Json saleRow(const QString& id) {
    return saleToJson(Sale{id,
                           10.0,
                           0.0,
                           std::nullopt,
                           0.0,
                           0.0,
                           0.0,
                           10.0,
                           QStringLiteral("cash"),
                           10.0,
                           0.0,
                           std::nullopt,
                           morning(),
                           QStringLiteral("t1"),
                           std::nullopt,
                           1.0,
                           std::nullopt,
                           std::nullopt,
                           0.0,
                           std::nullopt});
}

// The code is derived from the id, p1 giving C-p1, so rows with different ids do not share a code.
Json productRow(const QString& id, qint64 stock, const QString& name = QStringLiteral("Café")) {
    return productToJson(Product{id, name, QStringLiteral("C-") + id, 1.0, 2.0, stock, 0, std::nullopt,
                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, morning(),
                                 std::nullopt},
                         false);
}

// The result has no password key at all; the test of the empty password checks this and depends on
// it.
Json userRow(const QString& id, const QString& name) {
    return userToJson(User{id, name, QString(), UserRole::cashier, std::nullopt, morning(), std::nullopt},
                      {});
}

// Needs a non-null pointer, as rethrowing a null one is undefined; the caller asserts that first.
QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
}

// No rows is a valid answer for a report of one record: the stream gives a value with its
// defaults, not an error and not silence.
TEST_F(RemoteRepositoryTest, AOneRecordReportWithoutRowsIsAllZeros) {
    remote.queries->answers[QStringLiteral("watchSalesSummary:sale")] = {};
    remote.queries->answers[QStringLiteral("watchProfitReport:sale")] = {};
    remote.queries->answers[QStringLiteral("watchReturnsSummary:return")] = {};
    EXPECT_EQ(firstValue(repos.sales->watchSalesSummary({})), SalesSummary{});
    EXPECT_EQ(firstValue(repos.sales->watchProfitReport({})), ProfitSummary{});
    EXPECT_EQ(firstValue(repos.returns->watchReturnsSummary(std::nullopt, std::nullopt)), ReturnsSummary{});
}

// Reading is lenient about whole numbers where a real is expected, so "cash":10 gives 10.0, and
// about missing keys in the rows by day: no method means cash and no total means 0.
TEST_F(RemoteRepositoryTest, ReportRowsFollowTheReadingRules) {
    remote.queries->answers[QStringLiteral("watchSalesSummary:sale")] =
        parsedRows(R"([{"totalSales":12.5,"count":2,"byMethod":{"cash":10,"card":2.5}}])");
    const std::optional<SalesSummary> summary = firstValue(repos.sales->watchSalesSummary({}));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->count, 2);
    EXPECT_EQ(summary->byMethod.value(QStringLiteral("cash")), 10.0);
    EXPECT_EQ(summary->byMethod.value(QStringLiteral("card")), 2.5);

    remote.queries->answers[QStringLiteral("watchSalesByDayByPaymentMethod:sale")] = parsedRows(
        R"([{"date":"2024-05-01T00:00:00.000","total":4},{"date":"2024-05-02T00:00:00.000","method":"card"}])");
    const auto days = firstValue(repos.sales->watchSalesByDayByPaymentMethod());
    ASSERT_TRUE(days);
    ASSERT_EQ(days->size(), 2u);
    // The first row has no method and the second has no total, so each default is checked while
    // the other field is read from its row.
    EXPECT_EQ((*days)[0].methodKey, QStringLiteral("cash"));
    EXPECT_EQ((*days)[0].total, 4.0);
    EXPECT_EQ((*days)[1].methodKey, QStringLiteral("card"));
    EXPECT_EQ((*days)[1].total, 0.0);
    // The date text has no zone, and it is read as local time, the same as the value built here.
    EXPECT_EQ((*days)[1].date, QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
}

// The opposite direction is strict: 1 is accepted for the real totalSales, but 2.0 is not accepted
// for the whole number count, even though nothing would be lost.
TEST_F(RemoteRepositoryTest, AWholeNumberSentAsARealFailsTheRead) {
    remote.queries->answers[QStringLiteral("watchSalesSummary:sale")] =
        parsedRows(R"([{"totalSales":1,"count":2.0}])");
    std::exception_ptr error;
    // The read gives no value, and the error comes out through the second argument. Its text has
    // to name the field at fault.
    EXPECT_FALSE(firstValue(repos.sales->watchSalesSummary({}), &error));
    ASSERT_TRUE(error);
    EXPECT_TRUE(errorText(error).contains(QStringLiteral("count")));
}

TEST_F(RemoteRepositoryTest, TransactionRowsReadTheirOptionalParts) {
    // The smallest row: user and currency are present but null, and itemCount is missing
    // altogether, which must read as 0.
    Json bare{{"sale", saleRow(QStringLiteral("s1"))}, {"user", nullptr}, {"currency", nullptr}};
    Json full{{"sale", saleRow(QStringLiteral("s2"))},
              {"user", userRow(QStringLiteral("u1"), QStringLiteral("Ana"))},
              {"currency", nullptr},
              {"itemCount", 3}};
    remote.queries->answers[QStringLiteral("getTransactions:sale")] = {bare, full};
    std::vector<TransactionItem> items;
    // The lambda is a temporary, but it lives until the end of this full statement, and waitFor
    // runs the coroutine to its end within it. The references it captured are therefore valid
    // throughout.
    QCoro::waitFor([&]() -> QCoro::Task<> {
        QCoro::Task<std::vector<TransactionItem>> reading = repos.sales->getTransactions();
        items = co_await std::move(reading);
    }());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].user);
    EXPECT_FALSE(items[0].currency);
    EXPECT_EQ(items[0].itemCount, 0);
    ASSERT_TRUE(items[1].user);
    EXPECT_EQ(items[1].user->name, QStringLiteral("Ana"));
    EXPECT_EQ(items[1].user->password, QString());
    EXPECT_EQ(items[1].itemCount, 3);
}

// The results start with the opposite of what is expected, a user, a product and false, so a read
// that changed nothing could not pass.
TEST_F(RemoteRepositoryTest, LookupsOfUnknownRowsGiveNothing) {
    std::optional<User> user = User{};
    std::optional<Product> product = Product{};
    bool productNotNegative = false;
    remote.queries->answers[QStringLiteral("getById:user")] = parsedRows(R"([])");
    QCoro::waitFor([&]() -> QCoro::Task<> {
        QCoro::Task<std::optional<User>> readingUser = repos.users->getById(QStringLiteral("nobody"));
        user = co_await std::move(readingUser);
        QCoro::Task<std::optional<Product>> readingProduct =
            repos.products->getById(QStringLiteral("nothing"));
        product = co_await std::move(readingProduct);
        remote.queries->answers[QStringLiteral("isStockNonNegative:product")] = {};
        QCoro::Task<bool> checking = repos.products->isStockNonNegative(QStringLiteral("nothing"));
        productNotNegative = co_await std::move(checking);
    }());
    EXPECT_FALSE(user);
    EXPECT_FALSE(product);
    // No row means that nothing is known to be negative, so the check gives true for an unknown
    // product.
    EXPECT_TRUE(productNotNegative);
}

TEST_F(RemoteRepositoryTest, AUserRowWithoutPasswordReadsWithTheEmptyPassword) {
    remote.queries->answers[QStringLiteral("getById:user")] = {
        userRow(QStringLiteral("u1"), QStringLiteral("Ana"))};
    std::optional<User> user;
    QCoro::waitFor([&]() -> QCoro::Task<> {
        QCoro::Task<std::optional<User>> reading = repos.users->getById(QStringLiteral("u1"));
        user = co_await std::move(reading);
    }());
    ASSERT_TRUE(user);
    // Guards the test itself: were the writer to add a password key, the read below would no
    // longer show what happens when the key is missing.
    EXPECT_FALSE(userRow(QStringLiteral("u1"), QStringLiteral("Ana")).contains("password"));
    EXPECT_EQ(user->password, QString());
    EXPECT_EQ(user->name, QStringLiteral("Ana"));
}

// Rows are gathered by product id. For p1 (Old, 1), p2, p1 (New, 7) the result is p1, p2: the
// place comes from the first row of p1, the name, stock and ingredients from the last.
TEST_F(RemoteRepositoryTest, TwoProductRowsOfOneIdGiveOnePairAtTheFirstPlace) {
    Json first = productRow(QStringLiteral("p1"), 1, QStringLiteral("Old"));
    Json other = productRow(QStringLiteral("p2"), 1);
    Json second = productRow(QStringLiteral("p1"), 7, QStringLiteral("New"));
    // Each entry carries a quantity beside the nested ingredient, and it is read as a pair of the
    // two, hence the 0.5 found in second. The rows without this key give an empty list.
    second["ingredients"] = Json::parse(R"([{"quantity":0.5}])");
    second["ingredients"][0]["ingredient"] = ingredientToJson(
        Ingredient{QStringLiteral("i1"), QStringLiteral("Leche"), QStringLiteral("L"), 1.0, 3.0, 0.0,
                   std::nullopt, std::nullopt, UnitType::l, morning(), std::nullopt},
        false);
    remote.queries->answers[QStringLiteral("watchProducts:product")] = {first, other, second};
    const auto products = firstValue(repos.products->watchProducts());
    ASSERT_TRUE(products);
    ASSERT_EQ(products->size(), 2u);
    EXPECT_EQ((*products)[0].product.name, QStringLiteral("New"));
    EXPECT_EQ((*products)[0].product.stock, 7);
    ASSERT_EQ((*products)[0].ingredients.size(), 1u);
    EXPECT_EQ((*products)[0].ingredients[0].second, 0.5);
    EXPECT_EQ((*products)[1].product.id, QStringLiteral("p2"));
    EXPECT_TRUE((*products)[1].ingredients.empty());
}

// A null value keeps its key and becomes empty text, and does not fail the read.
TEST_F(RemoteRepositoryTest, ASettingWithANullValueIsTheEmptyText) {
    remote.queries->answers[QStringLiteral("getAllSettings:appSetting")] =
        parsedRows(R"([{"key":"businessName","value":"Brixo"},{"key":"businessLogo","value":null}])");
    const auto settings = firstValue(repos.settings->watchAll());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->value(QStringLiteral("businessName")), QStringLiteral("Brixo"));
    // Needed because value() also gives an empty string for a key that is missing; this line tells
    // the two apart.
    ASSERT_TRUE(settings->contains(QStringLiteral("businessLogo")));
    EXPECT_EQ(settings->value(QStringLiteral("businessLogo")), QString());
}

// Mend: the device-local settings stay on the PC.
TEST_F(RemoteRepositoryTest, DeviceLocalSettingsStayOnThePc) {
    // Both sources hold both keys with different values, so the result shows which one wins: the
    // PC for themeMode, giving dark and not light, and the server for businessName, giving Brixo
    // and not the stale text.
    repos.localSettings->values = {{QStringLiteral("themeMode"), QStringLiteral("dark")},
                                   {QStringLiteral("businessName"), QStringLiteral("stale replica value")}};
    remote.queries->answers[QStringLiteral("getAllSettings:appSetting")] =
        parsedRows(R"([{"key":"businessName","value":"Brixo"},{"key":"themeMode","value":"light"}])");
    const auto settings = firstValue(repos.settings->watchAll());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->value(QStringLiteral("themeMode")), QStringLiteral("dark"));
    EXPECT_EQ(settings->value(QStringLiteral("businessName")), QStringLiteral("Brixo"));

    // The texts are joined, so one comparison with the empty string covers the three calls; a
    // failure in one of them would show its message.
    const QString failures =
        failureText(repos.settings->set(QStringLiteral("locale"), QStringLiteral("en"))) +
        failureText(repos.settings->set(QStringLiteral("ticketConfig"), QStringLiteral("{}"))) +
        failureText(repos.settings->remove(QStringLiteral("themeMode")));
    EXPECT_EQ(failures, QString());
    EXPECT_EQ(repos.localSettings->values.value(QStringLiteral("locale")), QStringLiteral("en"));
    EXPECT_EQ(repos.localSettings->values.value(QStringLiteral("ticketConfig")), QStringLiteral("{}"));
    EXPECT_FALSE(repos.localSettings->values.contains(QStringLiteral("themeMode")));
    // The writes must stop at the local store. A command in the gateway would mean that one till's
    // settings reached the server.
    EXPECT_TRUE(remote.gateway->commands.empty());
}

// The sale's id comes from the result itself and the next pre-sale's id from its data, under
// newPreSaleId. In CheckoutResult the pre-sale comes first, so ps2 stands before s9.
TEST_F(RemoteRepositoryTest, CheckoutAnswersTheSaleAndTheNextPreSale) {
    remote.gateway->answer = okResult(QStringLiteral("s9"), Json{{"newPreSaleId", "ps2"}});
    CheckoutResult result;
    QCoro::waitFor([&]() -> QCoro::Task<> {
        QCoro::Task<CheckoutResult> paying = repos.sales->checkout(CheckoutRequest{});
        result = co_await std::move(paying);
    }());
    EXPECT_EQ(result, (CheckoutResult{QStringLiteral("ps2"), QStringLiteral("s9")}));

    // A success without the sale's id is still a failed checkout, as the caller would have no sale
    // to show or print.
    remote.gateway->answer = CommandResult::ok(QStringLiteral("cmd"), Json{{"newPreSaleId", "ps2"}});
    EXPECT_EQ(failureText(repos.sales->checkout(CheckoutRequest{})), QStringLiteral("checkout failed"));
    // When the server gives a reason, that text reaches the caller in place of the general one.
    remote.gateway->answer = refusedResult(QStringLiteral("Stock insuficiente para p1"));
    EXPECT_EQ(failureText(repos.sales->checkout(CheckoutRequest{})),
              QStringLiteral("Stock insuficiente para p1"));
}

// The strict operations, those with their own texts, and the mended ones that answered an empty id.
TEST_F(RemoteRepositoryTest, RefusedCommandsFailWithTheServersTextOrTheFallback) {
    // One operation with the text it must fail with when the server refuses it and gives no
    // reason.
    struct Refusal {
        const char* name;
        std::function<QCoro::Task<>(RemoteRepositories&)> call;
        const char* fallback;
    };
    // Awaits a task of whatever type and drops its value, so operations with different results fit
    // the one signature in Refusal. The task is taken by value, which moves it into the coroutine
    // and keeps it alive there.
    auto drop = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
    // The operations fall into two groups: those with a text of their own, such as "createReturn
    // failed", and those that share the general one. The arguments can be empty or made up, since
    // the fake gateway refuses whatever it is sent.
    const Refusal cases[] = {
        {"addItem", [drop](auto& r) { return drop(r.carts->addItem("c1", "p1", 1)); },
         "El servidor rechazó el comando"},
        {"closeTurn", [drop](auto& r) { return drop(r.turns->closeTurn("t1", {})); },
         "El servidor rechazó el comando"},
        {"setSetting", [drop](auto& r) { return drop(r.settings->set("businessName", "x")); },
         "El servidor rechazó el comando"},
        {"createCartInstance", [drop](auto& r) { return drop(r.carts->createCartInstance("n", "u1")); },
         "createCartInstance failed"},
        {"resetToActive", [drop](auto& r) { return drop(r.preSales->resetToActive("ps1")); },
         "preSale resetToActive failed"},
        {"createPurchase", [drop](auto& r) { return drop(r.purchases->createPurchase({})); },
         "createPurchase failed"},
        {"updatePurchase",
         [drop](auto& r) { return drop(r.purchases->updatePurchase("pu1", {}, std::nullopt)); },
         "updatePurchase failed"},
        {"createReturn", [drop](auto& r) { return drop(r.returns->createReturn({})); },
         "createReturn failed"},
        {"createPreSale", [drop](auto& r) { return drop(r.preSales->createPreSale("c1")); },
         "El servidor rechazó el comando"},
        {"createComanda", [drop](auto& r) { return drop(r.comandas->createComanda({})); },
         "El servidor rechazó el comando"},
        {"upsertComandaItem", [drop](auto& r) { return drop(r.comandas->upsertComandaItem("k1", "p1", 1)); },
         "El servidor rechazó el comando"},
        {"createMerma", [drop](auto& r) { return drop(r.mermas->createMerma({})); },
         "El servidor rechazó el comando"},
        {"updateActive", [drop](auto& r) { return drop(r.fixedExpenses->updateActive("f1", true)); },
         "El servidor rechazó el comando"},
        {"updateLastGeneratedDate",
         [drop](auto& r) { return drop(r.fixedExpenses->updateLastGeneratedDate("f1", std::nullopt)); },
         "El servidor rechazó el comando"},
        {"saveUser", [drop](auto& r) { return drop(r.users->saveUser(std::nullopt, {})); },
         "El servidor rechazó el comando"},
    };
    // Each operation is refused twice: first with a text, which must come through unchanged, then
    // without one, which must give the fallback.
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        remote.gateway->answer = refusedResult(QStringLiteral("No permitido"));
        EXPECT_EQ(failureText(c.call(repos)), QStringLiteral("No permitido"));
        // A refusal with no error text and no data, the one case where the operation has to supply
        // the wording.
        remote.gateway->answer = CommandResult(QStringLiteral("cmd"), false, std::nullopt, std::nullopt,
                                               std::nullopt, std::nullopt, QDateTime::currentDateTime());
        EXPECT_EQ(failureText(c.call(repos)), QString::fromUtf8(c.fallback));
    }
}

// These operations turn a refusal into an ordinary answer: false for a reservation, no user for a
// login. The variables start as true, true and a user, so a call that wrote nothing would be seen.
TEST_F(RemoteRepositoryTest, LenientOperationsAnswerWithoutFailing) {
    bool reserved = true;
    bool reservedOnTimeout = true;
    std::optional<User> signedIn = User{};
    QCoro::waitFor([&]() -> QCoro::Task<> {
        remote.gateway->answer = refusedResult(QStringLiteral("Stock insuficiente para p1"));
        QCoro::Task<bool> reserving = repos.products->reserveStock(QStringLiteral("p1"), 1);
        reserved = co_await std::move(reserving);
        // A timeout is treated like lack of stock: the caller gets false and no exception, and
        // cannot tell the two apart from the result.
        remote.gateway->answer = refusedResult(QStringLiteral("Timeout esperando respuesta del servidor"));
        QCoro::Task<bool> timingOut = repos.products->reserveStock(QStringLiteral("p1"), 1);
        reservedOnTimeout = co_await std::move(timingOut);
        remote.gateway->answer = refusedResult(QStringLiteral("Usuario o contraseña incorrectos"));
        // Wrong credentials give an empty optional, so a login screen can tell them from a lost
        // connection only if that case arrives in some other way than as a refusal.
        QCoro::Task<std::optional<User>> login =
            repos.users->login(QStringLiteral("Ana"), QStringLiteral("x"));
        signedIn = co_await std::move(login);
    }());
    EXPECT_FALSE(reserved);
    EXPECT_FALSE(reservedOnTimeout);
    EXPECT_FALSE(signedIn);
}

// The list is read first and then the modules of one user after another, so three users cost 1 + 3
// = 4 reads. The order in the log is part of what is checked.
TEST_F(RemoteRepositoryTest, UsersWithModulesReadEachUsersModulesInTurn) {
    remote.queries->answers[QStringLiteral("watchAll:user")] = {userRow("u1", "Ana"), userRow("u2", "Bea"),
                                                                userRow("u3", "Cris")};
    // The fake gives this same answer for whichever user is asked, so the users are told apart in
    // the log by their userId param.
    remote.queries->answers[QStringLiteral("getModulesForUser:user")] =
        parsedRows(R"([{"id":"m1","userId":"u","module":"pos"}])");
    std::vector<UserWithModules> users;
    QCoro::waitFor([&]() -> QCoro::Task<> {
        QCoro::Task<std::vector<UserWithModules>> reading = repos.users->getUsersWithModules();
        users = co_await std::move(reading);
    }());
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[2].user.name, QStringLiteral("Cris"));
    EXPECT_EQ(users[2].modules, std::vector{BrixoModules::pos});
    QStringList reads;
    for (const Json& entry : remote.log)
        reads.append(QString::fromStdString(
            entry["query"].get<std::string>() + " " +
            (entry["params"].is_object() ? entry["params"].value("userId", std::string()) : std::string())));
    // The first entry ends in a space because the list is asked for without a userId, and the text
    // is built as query, space, user.
    EXPECT_EQ(reads, (QStringList{"watchAll:user ", "getModulesForUser:user u1", "getModulesForUser:user u2",
                                  "getModulesForUser:user u3"}));
}

// Saving a new user takes two commands, and the order matters: the areas command refers to the
// user by id, so the user has to be created first.
TEST_F(RemoteRepositoryTest, SavingANewUserCreatesItWithModulesThenItsAreas) {
    QString id;
    QCoro::waitFor([&]() -> QCoro::Task<> {
        QCoro::Task<QString> saving =
            repos.users->saveUser(std::nullopt, UserSave{std::nullopt,
                                                         QStringLiteral("Caja 2"),
                                                         QStringLiteral("1234"),
                                                         UserRole::cashier,
                                                         {BrixoModules::pos, BrixoModules::comandas},
                                                         {QStringLiteral("a1")}});
        id = co_await std::move(saving);
    }());
    ASSERT_EQ(remote.gateway->commands.size(), 2u);
    const Command& create = remote.gateway->commands[0];
    EXPECT_EQ(create.type(), CommandType::create);
    EXPECT_EQ(create.entityType(), QStringLiteral("user"));
    // The id returned to the caller is the one already in the create command, so the client
    // chooses it and can use it in the second command.
    EXPECT_EQ(create.data()->at("id").get<std::string>(), id.toStdString());
    EXPECT_EQ(create.data()->at("name"), "Caja 2");
    EXPECT_EQ(create.data()->at("password"), "1234");
    EXPECT_EQ(create.data()->at("role"), "cashier");
    // The modules travel inside the create command, by name and in the order given, and need no
    // command of their own.
    EXPECT_EQ(create.data()->at("modules"), Json::parse(R"(["pos","comandas"])"));
    const Command& areas = remote.gateway->commands[1];
    // The areas are sent as a custom action on the same id, with the list of area ids as its data.
    EXPECT_EQ(areas.customAction(), QStringLiteral("replaceUserAreas"));
    EXPECT_EQ(areas.entityId(), id);
    EXPECT_EQ(*areas.data(), Json::parse(R"({"areaIds":["a1"]})"));
}

// The sizes 0, 1, 2 show that the listener first gets the empty answer there is at the start and
// then one list per push. A pushed list replaces the one before it; its rows are not added on top.
TEST_F(RemoteRepositoryTest, ALiveReadFollowsEachNewListAndEndsWithItsHandle) {
    QObject receiver;
    std::vector<std::size_t> sizes;
    WatchHandle handle = repos.products->watchAll().listen(
        [&sizes](std::vector<Product> products) { sizes.push_back(products.size()); }, &receiver);
    remote.queries->push(QStringLiteral("watchAll:product"), {productRow("p1", 1)});
    remote.queries->push(QStringLiteral("watchAll:product"), {productRow("p1", 1), productRow("p2", 1)});
    EXPECT_EQ(remote.queries->liveCount(), 1);
    // The stream's subscription at the source must end with its handle, which the live count
    // falling from 1 to 0 shows.
    handle.stop();
    EXPECT_EQ(remote.queries->liveCount(), 0);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 1, 2}));
}

} // namespace
} // namespace brixo::test
