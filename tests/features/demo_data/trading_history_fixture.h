#pragma once

#include "data/app_database/app_database.h"
#include "demo_run_fixture.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brixo::test {

// A file with the kept administrator, generated with its trading history at the given "now", photos off.
class HistoryRun {
public:
    explicit HistoryRun(QDateTime runNow);

    // The run's failure, or empty when it succeeded.
    [[nodiscard]] QString generate();

    DaoTestDatabase db;
    QTemporaryDir avatars;
    RecordingSyncServer server;
    QDateTime now;
    std::unique_ptr<MockDataGenerator> generator;
};

// Every row the history leaves, read once.
struct History {
    std::vector<WorkingTurn> turns;
    std::vector<Sale> sales;
    std::vector<SaleItem> saleItems;
    std::vector<PreSale> preSales;
    std::vector<Comanda> comandas;
    std::vector<ComandaItem> comandaItems;
    std::vector<AuditLog> audits;
    std::vector<Purchase> purchases;
    std::vector<PurchaseItem> purchaseItems;
    std::vector<Expense> expenses;
    std::vector<Merma> mermas;
    std::vector<StockMovement> movements;
    std::vector<SaleReturn> returns;
    std::vector<SaleReturnItem> returnItems;
    std::vector<CartInstance> carts;
    std::vector<CartItem> cartItems;
    std::vector<Product> products;
    std::vector<Ingredient> ingredients;
    std::vector<ProductIngredient> recipes;
    std::vector<ExchangeRate> rates;
    std::vector<Currency> currencies;
    std::vector<Customer> customers;
    std::vector<Supplier> suppliers;
    std::vector<PaymentMethod> paymentMethods;

    [[nodiscard]] static History read(DaoTestDatabase& db);

    [[nodiscard]] const Product& product(const QString& id) const;
    [[nodiscard]] const Sale& sale(const QString& id) const;
    [[nodiscard]] QString paymentMethodId(const QString& label) const;
    [[nodiscard]] QString currencyCode(const std::optional<QString>& id) const;
    // The supplier's key in the catalogue ("produce", "dairy", ...).
    [[nodiscard]] QString supplierKey(const std::optional<QString>& id) const;
    [[nodiscard]] std::vector<SaleItem> linesOf(const QString& saleId) const;
    [[nodiscard]] const WorkingTurn* turnOn(QDate day) const;
    // The units of the product that came back with returns.
    [[nodiscard]] qint64 returnedUnits(const QString& productId) const;
};

// "HH:mm" of a local time.
[[nodiscard]] QString clockOf(const QDateTime& time);
[[nodiscard]] bool between(const QDateTime& time, const QDateTime& earliest, const QDateTime& latest);
[[nodiscard]] double cents(double value);

// The one run at Wednesday 2026-05-13 10:00, shared by the suite's tests, which only read it.
class TradingHistoryTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static const QDateTime& now() { return s_run->now; }
    static const History& history() { return *s_history; }
    static QDate today() { return now().date(); }
    static QDate firstDay() { return today().addDays(-179); }

    static HistoryRun* s_run;
    static History* s_history;
    static QString s_failure;
};

} // namespace brixo::test
