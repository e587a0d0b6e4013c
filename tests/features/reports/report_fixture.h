/*
 * Gives the report tests a database with the report feeds running over it, and helpers that insert
 * products, ingredients, sales and expenses. A test inserts its rows, holds a feed with a Reading,
 * waits with settle and then looks at the value. The clock handed to the feeds returns a fixed
 * noon of 15 June 2026, so results don't depend on the day of the run.
 */
#pragma once

#include "core/l10n/l10n.h"
#include "data/providers/app_language_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "features/reports/report_providers.h"

#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

namespace brixo::test {

// Noon, so that the stored time's UTC day is its local day.
inline QDateTime noonOf(int month, int day) {
    return QDateTime(QDate(2026, month, day), QTime(12, 0));
}

struct SaleLine {
    QString productId; // empty: a line of a deleted product
    // Must not be 0, because addSale divides the total by it to get the price.
    qint64 quantity = 1;
    // For the whole line, not for one unit: 2 units with a total of 70 are stored at a price of
    // 35.
    double total = 0.0;
};

// A shown view's hold on a feed, for the test's scope.
class Reading {
public:
    explicit Reading(ReportFeed& feed)
        : m_feed(feed) {
        m_feed.acquire();
    }
    ~Reading() { m_feed.release(); }
    // A copy would release the feed a second time without having acquired it.
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    // Only a reference, so the feed has to outlive this object.
    ReportFeed& m_feed;
};

// The report feeds over local repositories of a real server PC's database, with a turn "t1" of its
// administrator.
class ReportTest : public testing::Test {
protected:
    ReportTest() {
        setCurrentLanguage(AppLanguage::es);
        // addSale writes t1 as the turn of every sale, so the turn is there before a test starts.
        db.addWorkingTurn("t1", "admin");
    }

    // The id serves as the name too, and the code is the id after "c-", so a test can recognise a
    // row by its id alone.
    void addProduct(const QString& id, qint64 stock, qint64 stockMin = 0, double buy = 0, double sell = 0,
                    bool active = true, qint64 createdAt = 1700000000) {
        db.execute(
            "INSERT INTO products (id, name, code, stock, stock_min, unitary_price_buy, unitary_price_sell, "
            "active, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, id, "c-" + id, stock, stockMin, buy, sell, qint64(active), createdAt});
    }
    void addIngredient(const QString& id, double stock, double stockMin, const QString& unit = "kg",
                       qint64 createdAt = 1700000000) {
        db.execute(
            "INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, stock_min, unit, created_at) "
            "VALUES (?, ?, ?, 1, ?, ?, ?, ?)",
            {id, id, "c-" + id, stock, stockMin, unit, createdAt});
    }
    // The total is stored as given and not added up from the lines, so a test can make the two
    // differ on purpose. An empty customer id is stored as NULL.
    void addSale(const QString& id, const QDateTime& at, double total,
                 const std::vector<SaleLine>& lines = {}, const QString& customerId = {},
                 const QString& paymentMethod = "cash") {
        db.execute(
            "INSERT INTO sales (id, total, amount_paid, change, payment_method, created_at, working_turn_id, "
            "customer_id, served_by_user_id) VALUES (?, ?, ?, 0, ?, ?, 't1', ?, 'admin')",
            {id, total, total, paymentMethod, at.toSecsSinceEpoch(),
             customerId.isEmpty() ? SqlValue{} : SqlValue{customerId}});
        // Numbers the lines within their sale: those of s1 get the ids s1-1, s1-2 and so on.
        int n = 0;
        for (const SaleLine& line : lines)
            db.execute("INSERT INTO sale_items (id, sale_id, product_id, quantity, price, total) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       {id + "-" + QString::number(++n), id,
                        line.productId.isEmpty() ? SqlValue{} : SqlValue{line.productId}, line.quantity,
                        line.total / double(line.quantity), line.total});
    }
    // The id is random, so a test can add several expenses with the same day and category.
    void addExpense(const QDateTime& at, double amount, const QString& category = "Renta") {
        db.execute(
            "INSERT INTO expenses (id, category, description, amount, user_id, created_at) "
            "VALUES (?, ?, 'x', ?, 'admin', ?)",
            {QUuid::createUuid().toString(QUuid::WithoutBraces), category, amount, at.toSecsSinceEpoch()});
    }

    // Until the feed has the value of its current watch (or its error).
    static void settle(const ReportFeed& feed) {
        // An error also ends the wait, so callers have to check which of the two they got. On a
        // timeout the assertion leaves only this function, and the test goes on.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !feed.loading() && (feed.hasValue() || !feed.error().isEmpty()); }, 5000));
    }

    // The members from here on are built in this order and destroyed in reverse. Each uses earlier
    // ones, up to the feeds, which need the repositories, the language and the clock, so they
    // can't be reordered freely.
    SyncTestScope scope;
    DaoTestDatabase& db = scope.db;
    RepositoryProviders providers{db.app(), scope.interceptor, scope.mode};
    QDateTime now = noonOf(6, 15);
    AppLanguageState language{providers};
    // The clock reads the member at each call, so a test that changes now moves the time of the
    // feeds.
    ReportProviders reports{providers, language, nullptr, [this] { return now; }};
};

} // namespace brixo::test
