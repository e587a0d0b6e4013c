/*
 * Runs the DAOs for settings, payment methods, taxes, currencies and exchange rates against a real
 * database and checks both the values they return and the rows they leave. Work on the database
 * goes through m_db, either as a callback that receives the connection or as plain SQL that sets
 * up states the DAOs themselves would not write. Watch tests collect each delivery in a vector and
 * call settle() after a write, before they look at it. Because several expectations depend on rows
 * left by earlier statements, the order of steps inside a test matters.
 */
#include "dao_test_database.h"
#include "data/daos/app_settings_dao.h"
#include "data/daos/currencies_dao.h"
#include "data/daos/exchange_rates_dao.h"
#include "data/daos/payment_methods_dao.h"
#include "data/daos/taxes_dao.h"
#include "data/database/database_error.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace brixo::test {
namespace {

// GoogleTest builds a new fixture object for each test, so no test sees rows or deliveries left by
// another.
class ReferenceDataTest : public ::testing::Test {
protected:
    // Watch results reach the test through the Qt event loop, which needs an application object.
    // One that already exists is reused, as Qt allows a single instance per process.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            // QCoreApplication keeps a reference to argc and the argv pointer, so these must live
            // as long as the application; plain locals would dangle once this function returns.
            static int argc = 1;
            static char name[] = "reference_data_daos_test";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    // Every delivery caused by the requests made so far has arrived.
    void settle() {
        // The empty job waits its turn behind the earlier requests, so their results are posted by
        // the time it returns. processEvents() then hands them to the receiver on this thread;
        // calling it first could miss some.
        m_db.run([](Connection&) {});
        QCoreApplication::processEvents();
    }

    DaoTestDatabase m_db;
    // Receiver for the watches. It is declared after m_db and therefore destroyed before it.
    QObject m_receiver;
};

TEST_F(ReferenceDataTest, SettingsStoreTextPerKey) {
    const AppSettingsDao dao;
    m_db.run([&](Connection& connection) {
        dao.set(connection, QStringLiteral("lang"), QStringLiteral("es"));
        // The second write to the same key must replace the first. The row count below confirms
        // that no second 'lang' row was added.
        dao.set(connection, QStringLiteral("lang"), QStringLiteral("en"));
        EXPECT_EQ(dao.get(connection, QStringLiteral("lang")), QStringLiteral("en"));
        EXPECT_EQ(dao.get(connection, QStringLiteral("nothing")), std::nullopt);
        // These spellings are stored values but not the accepted one, so they read as false. Only
        // a key with no row gives nullopt, which lets callers tell "off" from "not set".
        for (const char* text : {"True", "1", "yes", ""}) {
            dao.set(connection, QStringLiteral("flag"), QString::fromUtf8(text));
            EXPECT_EQ(dao.getBool(connection, QStringLiteral("flag")), false) << text;
        }
        dao.setBool(connection, QStringLiteral("flag"), true);
        EXPECT_EQ(dao.getBool(connection, QStringLiteral("flag")), true);
        EXPECT_EQ(dao.getBool(connection, QStringLiteral("absent")), std::nullopt);
    });
    EXPECT_EQ(dao::integerValue(
                  m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM app_settings WHERE key = 'lang'"))),
              1);

    // Declared before the handle so that it outlives it: the callback appends to this vector by
    // reference.
    std::vector<QMap<QString, QString>> seen;
    WatchHandle handle = m_db.app().database().watch(
        dao.watchAll(), [&](QMap<QString, QString> all) { seen.push_back(std::move(all)); }, &m_receiver);
    settle();
    // Removing a key that has no row must be harmless. Whether it causes a delivery is left open,
    // which is why the size check below asks for at least two results and looks only at the first
    // and the last.
    m_db.run([&](Connection& connection) { dao.remove(connection, QStringLiteral("missing")); });
    m_db.run([&](Connection& connection) { dao.remove(connection, QStringLiteral("lang")); });
    settle();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front().value(QStringLiteral("lang")), QStringLiteral("en"));
    EXPECT_FALSE(seen.back().contains(QStringLiteral("lang")));
    // setBool(true) is stored as the text "true", which the map shows as it stands.
    EXPECT_EQ(seen.back().value(QStringLiteral("flag")), QStringLiteral("true"));
}

// The watch reads again only the rows written since its last run: after every kind of write its map is
// the one a full read gives, a large value that another key's write leaves alone included.
TEST_F(ReferenceDataTest, TheSettingsWatchFollowsEveryKindOfWrite) {
    const AppSettingsDao dao;
    const QString logo = QString(3000, QLatin1Char('a'));
    // Same length as the first logo and different only at index 1500, so a comparison of lengths,
    // or of the beginning and end, would take the two for equal.
    QString otherLogo = logo;
    otherLogo[1500] = QChar(u'b');
    // Builds a step to be run later. The arguments are captured by copy because the vector passed
    // in is gone by the time the step runs.
    const auto sql = [this](const char* text, std::vector<SqlValue> args = {}) {
        return [this, text, args] { m_db.execute(QString::fromUtf8(text), args); };
    };
    m_db.run([&](Connection& connection) {
        dao.set(connection, QStringLiteral("businessLogo"), logo);
        dao.set(connection, QStringLiteral("businessName"), QStringLiteral("Café Sol"));
    });
    std::vector<QMap<QString, QString>> seen;
    WatchHandle handle = m_db.app().database().watch(
        dao.watchAll(), [&](QMap<QString, QString> all) { seen.push_back(std::move(all)); }, &m_receiver);
    settle();
    // The steps run in this order on the same rows, and each starts from what the previous one
    // left. The logo, for example, goes from the first value to the other, back by the replace,
    // and to the other again through the second connection.
    const struct {
        const char* write;
        std::function<void()> run;
    } steps[] = {
        {"another key", sql("INSERT INTO app_settings (key, value) VALUES ('themeMode', 'dark')")},
        {"the same length, other bytes",
         sql("UPDATE app_settings SET value = ? WHERE key = 'businessLogo'", {otherLogo})},
        {"a value that is no text",
         sql("UPDATE app_settings SET value = x'4142' WHERE key = 'businessName'")},
        {"a replace on conflict",
         sql("INSERT OR REPLACE INTO app_settings (key, value) VALUES ('businessLogo', ?)", {logo})},
        {"a failed transaction, then another key",
         [&] {
             // The rolled back logo must not show up in the map. The write to themeMode that
             // follows gives the watch a reason to run again after the failure.
             EXPECT_THROW(m_db.run([&](Connection& connection) {
                 connection.transaction([&] {
                     dao.set(connection, QStringLiteral("businessLogo"), otherLogo);
                     throw std::runtime_error("fails");
                 });
             }),
                          std::runtime_error);
             m_db.run([&](Connection& connection) {
                 dao.set(connection, QStringLiteral("themeMode"), QStringLiteral("light"));
             });
         }},
        {"another connection, then another key",
         [&] {
             // This write goes to the same file but bypasses the database object that serves the
             // watch. The write to another key afterwards makes the watch run, and its result must
             // then include the outside change too.
             Connection::open(m_db.app().filePath())
                 ->execute(QStringLiteral("UPDATE app_settings SET value = ? WHERE key = 'businessLogo'"),
                           {otherLogo});
             m_db.run([&](Connection& connection) {
                 dao.set(connection, QStringLiteral("themeMode"), QStringLiteral("dark"));
             });
         }},
        {"many keys at once",
         sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
             "INSERT INTO app_settings (key, value) SELECT 'key' || i, 'value' || i FROM n")},
        {"many values at once", sql("UPDATE app_settings SET value = value || '!'")},
        {"every row deleted", sql("DELETE FROM app_settings")},
        {"a key again", sql("INSERT INTO app_settings (key, value) VALUES ('businessLogo', ?)", {logo})},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.write);
        step.run();
        settle();
        // The vector is not cleared between steps, so a step whose change is not delivered leaves
        // the old map at the back, and the comparison with the full read fails.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), m_db.run([&](Connection& connection) { return dao.getAll(connection); }));
    }
}

// Nothing is inserted here: the rows come from the creation of the database itself.
TEST_F(ReferenceDataTest, ANewDatabaseHoldsTheThreeDefaultPaymentMethods) {
    const PaymentMethodsDao dao;
    const auto methods =
        m_db.run([&](Connection& connection) { return dao.getAllPaymentMethods(connection); });
    struct Expected {
        const char* label;
        qint64 icon;
        // The colour values exceed the signed 32-bit range (4283215696 against 2147483647), hence
        // the 64-bit type.
        qint64 color;
        bool evidence;
    };
    const Expected expected[] = {{"Efectivo", 62054, 4283215696, false},
                                 {"Tarjeta", 61327, 4280391411, true},
                                 {"Transferencia", 60978, 4294940672, true}};
    ASSERT_EQ(methods.size(), 3u);
    for (size_t i = 0; i < methods.size(); ++i) {
        EXPECT_EQ(methods[i].label, QString::fromUtf8(expected[i].label));
        EXPECT_EQ(methods[i].iconCode, expected[i].icon);
        EXPECT_EQ(methods[i].colorValue, expected[i].color);
        EXPECT_EQ(methods[i].requiresEvidence, expected[i].evidence);
        EXPECT_TRUE(methods[i].isBuiltIn);
        EXPECT_TRUE(methods[i].active);
        // The sort order starts at 0 and follows the position in the list, so this also fixes the
        // order of the result.
        EXPECT_EQ(methods[i].sortOrder, qint64(i));
        EXPECT_EQ(methods[i].updatedAt, std::nullopt);
        // 36 characters is the length of a UUID written with hyphens: 32 hex digits and 4
        // separators.
        EXPECT_EQ(methods[i].id.size(), 36);
    }
    EXPECT_NE(methods[0].id, methods[1].id);
}

TEST_F(ReferenceDataTest, DefaultsAreSeededOnlyIntoAnEmptyTableAndAllOrNothing) {
    const PaymentMethodsDao dao;
    m_db.execute(QStringLiteral("DELETE FROM payment_methods"));
    m_db.run([&](Connection& connection) {
        // One row of any kind is enough to stop the seeding, so the count stays at 1 instead of
        // reaching 4.
        dao.createPaymentMethod(connection, PaymentMethodsCompanion::insert(QStringLiteral("Vales")));
        dao.seedDefaults(connection);
    });
    EXPECT_EQ(m_db.count(QStringLiteral("payment_methods")), 1);

    m_db.execute(QStringLiteral("DELETE FROM payment_methods"));
    // Makes only the third default fail, after the first two have been accepted. The count of 0
    // below then shows that those two are undone as well, not left as a partial set that would
    // block later seeding.
    m_db.execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse_third BEFORE INSERT ON payment_methods "
                       "WHEN NEW.label = 'Transferencia' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(m_db.run([&](Connection& connection) { dao.seedDefaults(connection); }), DatabaseError);
    EXPECT_EQ(m_db.count(QStringLiteral("payment_methods")), 0);

    // With the trigger gone the same call succeeds, so the failed attempt left nothing behind that
    // prevents a retry.
    m_db.execute(QStringLiteral("DROP TRIGGER refuse_third"));
    m_db.run([&](Connection& connection) { dao.seedDefaults(connection); });
    EXPECT_EQ(m_db.count(QStringLiteral("payment_methods")), 3);
}

TEST_F(ReferenceDataTest, PaymentMethodWritesAndTheActiveWatch) {
    const PaymentMethodsDao dao;
    const QString cash =
        m_db.run([&](Connection& connection) { return dao.getAllPaymentMethods(connection); })[0].id;
    std::vector<size_t> activeCounts;
    WatchHandle handle = m_db.app().database().watch(
        dao.watchActivePaymentMethods(),
        [&](std::vector<PaymentMethod> methods) { activeCounts.push_back(methods.size()); }, &m_receiver);
    // Settling after each write keeps the deliveries apart. Without it two changes could be merged
    // into one result and the exact sequence 3, 2, 3 would not hold.
    settle();
    m_db.run([&](Connection& connection) {
        EXPECT_TRUE(dao.updatePaymentMethod(
            connection,
            PaymentMethodsCompanion{.id = cash, .label = QStringLiteral("Efectivo"), .active = false}));
    });
    settle();
    m_db.run([&](Connection& connection) {
        EXPECT_TRUE(dao.updatePaymentMethod(
            connection,
            PaymentMethodsCompanion{.id = cash, .label = QStringLiteral("Efectivo"), .active = true}));
        // An unknown id updates no row and returns false; unlike the upsert further down, it does
        // not insert one.
        EXPECT_FALSE(dao.updatePaymentMethod(
            connection, PaymentMethodsCompanion{.id = QStringLiteral("x"), .label = QStringLiteral("X")}));
    });
    settle();
    EXPECT_EQ(activeCounts, (std::vector<size_t>{3, 2, 3}));

    m_db.run([&](Connection& connection) {
        dao.upsertPaymentMethod(connection,
                                PaymentMethodsCompanion{.id = cash, .label = QStringLiteral("Cash")});
        dao.upsertPaymentMethod(connection, PaymentMethodsCompanion{.id = QStringLiteral("new"),
                                                                    .label = QStringLiteral("Vales")});
        const auto stored = dao.getPaymentMethodById(connection, cash);
        // ASSERT_TRUE leaves only this lambda, not the test, and compiles here because the lambda
        // returns nothing.
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->label, QStringLiteral("Cash"));
        EXPECT_EQ(stored->iconCode, 62054); // an upsert keeps what it does not name
        // The new row did not name an icon, so it gets the default one.
        EXPECT_EQ(dao.getPaymentMethodById(connection, QStringLiteral("new"))->iconCode, 58825);
        EXPECT_EQ(dao.deletePaymentMethod(connection, QStringLiteral("new")), 1);
        EXPECT_EQ(dao.deletePaymentMethod(connection, QStringLiteral("new")), 0);
    });
}

TEST_F(ReferenceDataTest, ActiveTaxesAtAFixedTime) {
    const TaxesDao dao;
    const qint64 now = 1'800'000'000;
    // Both date limits are inclusive. The bound values go in order to endsNow (now), ended (now -
    // 1), later (now + 1) and startsNow (now), so each limit is tested exactly on the edge and one
    // second beyond it. A NULL date means no limit on that side.
    m_db.execute(QStringLiteral("INSERT INTO taxes (id, name, rate, is_active, start_date, end_date) VALUES "
                                "('always', 'A', 16, 1, NULL, NULL), ('endsNow', 'B', 8, 1, NULL, ?), "
                                "('ended', 'C', 8, 1, NULL, ?), ('later', 'D', 8, 1, ?, NULL), "
                                "('startsNow', 'E', 8, 1, ?, NULL), ('off', 'F', 8, 0, NULL, NULL)"),
                 {now, now - 1, now + 1, now});
    const auto active = m_db.run([&](Connection& connection) {
        return dao.getActiveTaxes(connection, QDateTime::fromSecsSinceEpoch(now));
    });
    std::vector<QString> ids;
    for (const Tax& tax : active)
        ids.push_back(tax.id);
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("always"), QStringLiteral("endsNow"),
                                         QStringLiteral("startsNow")}));

    m_db.addProduct(QStringLiteral("p"), 0);
    m_db.execute(QStringLiteral("UPDATE products SET tax_id = 'always'"));
    EXPECT_EQ(
        m_db.run([&](Connection& connection) { return dao.deleteTax(connection, QStringLiteral("always")); }),
        1);
    // Deleting a tax keeps the products that used it and sets their reference to NULL.
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT tax_id FROM products")), SqlValue());
}

TEST_F(ReferenceDataTest, CurrencyCreationSkipsRepeatedCodesAndDeletionRespectsRates) {
    const CurrenciesDao currencies;
    const ExchangeRatesDao rates;
    m_db.run([&](Connection& connection) {
        const QString usd = currencies.createCurrencyIfNotExists(
            connection, CurrenciesCompanion::insert(QStringLiteral("USD"), QStringLiteral("Dólar")));
        EXPECT_EQ(usd.size(), 36);
        // A repeated code yields an empty string instead of an id, and the stored name stays
        // "Dólar". The plain createCurrency below throws for the same input.
        EXPECT_EQ(currencies.createCurrencyIfNotExists(
                      connection, CurrenciesCompanion::insert(QStringLiteral("USD"), QStringLiteral("Otro"))),
                  QString());
        // The lookup by code is case-sensitive.
        EXPECT_FALSE(currencies.getCurrencyByCode(connection, QStringLiteral("usd")));
        EXPECT_EQ(currencies.getCurrencyByCode(connection, QStringLiteral("USD"))->name,
                  QStringLiteral("Dólar"));
        EXPECT_THROW(currencies.createCurrency(connection, CurrenciesCompanion::insert(
                                                               QStringLiteral("USD"), QStringLiteral("Dup"))),
                     DatabaseError);

        EXPECT_EQ(rates.getLatestRateForCurrency(connection, usd), std::nullopt);
        // Explicit times make "latest" certain; two rates created within the same second could not
        // be told apart by time.
        rates.createExchangeRate(
            connection,
            ExchangeRatesCompanion::insert(usd, 17.0, {.createdAt = QDateTime::fromSecsSinceEpoch(100)}));
        rates.createExchangeRate(
            connection,
            ExchangeRatesCompanion::insert(usd, 18.5, {.createdAt = QDateTime::fromSecsSinceEpoch(200)}));
        EXPECT_EQ(rates.getLatestRateForCurrency(connection, usd)->rate, 18.5);
        EXPECT_EQ(rates.getRatesForCurrency(connection, usd).size(), 2u);
        // A currency that still has rates cannot be deleted, and in the same way a rate cannot be
        // stored for a currency id that does not exist.
        EXPECT_THROW(currencies.deleteCurrency(connection, usd), DatabaseError);
        EXPECT_THROW(
            rates.createExchangeRate(connection, ExchangeRatesCompanion::insert(QStringLiteral("none"), 1.0)),
            DatabaseError);
    });
}

} // namespace
} // namespace brixo::test
