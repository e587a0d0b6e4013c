/*
 * Runs the demo data generator against a test database and copies the tables it fills into plain
 * vectors that tests can search. The suite does this once: SetUpTestSuite builds the run,
 * generates, and reads the History from the same database, and SetUp then stops each test if the
 * run failed. The run, its rows and its failure text are shared through static members. Lookups
 * scan the vectors in memory, and the references and pointers they return stay valid only while
 * that History lives unchanged.
 */
#include "trading_history_fixture.h"

#include "features/demo_data/business_days.h"
#include "features/demo_data/demo_catalogue.h"

#include <algorithm>
#include <cmath>

namespace brixo::test {

// The administrator is added on construction, so it is already in the database when generate()
// runs.
HistoryRun::HistoryRun(QDateTime runNow)
    : now(std::move(runNow)) {
    addDemoAdministrator(db);
}

QString HistoryRun::generate() {
    // The clock lambda captures this and reads now at each call, so the run must stay at its
    // address while the generator exists. The generator is the last member declared and is
    // therefore destroyed first, before the database, server and folder it was given.
    generator = std::make_unique<MockDataGenerator>(db.app(), server, photosOffConfig(), avatars.path(),
                                                    [this] { return now; });
    // The steps have to be in place before failureOf() is handed the generator, or the run would
    // lack the trading history.
    generator->setHistorySteps(tradingHistory);
    return failureOf(*generator);
}

History History::read(DaoTestDatabase& db) {
    return db.run([](Connection& connection) {
        History history;
        // The table argument is just a tag: its type selects the record type to read, while the
        // name goes into the query. Sorting by rowid gives the rows in a stable order, which the
        // comanda numbering test counts along.
        const auto all = [&](auto table, const char* name) {
            using Table = decltype(table);
            return dao::selectRecords<Table>(connection, QStringLiteral("SELECT * FROM ") +
                                                             QLatin1String(name) +
                                                             QStringLiteral(" ORDER BY rowid"));
        };
        history.turns = all(WorkingTurnsTable{}, "working_turns");
        history.sales = all(SalesTable{}, "sales");
        history.saleItems = all(SaleItemsTable{}, "sale_items");
        history.preSales = all(PreSalesTable{}, "pre_sales");
        history.comandas = all(ComandasTable{}, "comandas");
        history.comandaItems = all(ComandaItemsTable{}, "comanda_items");
        history.audits = all(AuditLogsTable{}, "audit_logs");
        history.purchases = all(PurchasesTable{}, "purchases");
        history.purchaseItems = all(PurchaseItemsTable{}, "purchase_items");
        history.expenses = all(ExpensesTable{}, "expenses");
        history.mermas = all(MermasTable{}, "mermas");
        history.movements = all(StockMovementsTable{}, "stock_movements");
        history.returns = all(SaleReturnsTable{}, "sale_returns");
        history.returnItems = all(SaleReturnItemsTable{}, "sale_return_items");
        history.carts = all(CartInstancesTable{}, "cart_instances");
        history.cartItems = all(CartItemsTable{}, "cart_items");
        history.products = all(ProductsTable{}, "products");
        history.ingredients = all(IngredientsTable{}, "ingredients");
        history.recipes = dao::selectRecords<ProductIngredientsTable>(
            connection, QStringLiteral("SELECT * FROM product_ingredients ORDER BY rowid"));
        history.rates = all(ExchangeRatesTable{}, "exchange_rates");
        history.currencies = all(CurrenciesTable{}, "currencies");
        history.customers = all(CustomersTable{}, "customers");
        history.suppliers = all(SuppliersTable{}, "suppliers");
        history.paymentMethods = all(PaymentMethodsTable{}, "payment_methods");
        return history;
    });
}

// The id must belong to a loaded product; there is no fallback for an unknown one. The same holds
// for sale() below.
const Product& History::product(const QString& id) const {
    return *std::find_if(products.begin(), products.end(),
                         [&](const Product& product) { return product.id == id; });
}

const Sale& History::sale(const QString& id) const {
    return *std::find_if(sales.begin(), sales.end(), [&](const Sale& sale) { return sale.id == id; });
}

// The label must match exactly. An unknown one gives an empty string, which callers then compare
// against stored ids.
QString History::paymentMethodId(const QString& label) const {
    for (const PaymentMethod& method : paymentMethods) {
        if (method.label == label)
            return method.id;
    }
    return {};
}

// A missing id and an unknown id both give an empty code.
QString History::currencyCode(const std::optional<QString>& id) const {
    for (const Currency& currency : currencies) {
        if (id && currency.id == *id)
            return currency.code;
    }
    return {};
}

// Goes from the id to the stored supplier, then by its name to the catalogue row, since the key is
// taken from the catalogue. A supplier whose name differs from the catalogue's yields an empty
// key.
QString History::supplierKey(const std::optional<QString>& id) const {
    for (const Supplier& supplier : suppliers) {
        if (!id || supplier.id != *id)
            continue;
        for (const SupplierRow& row : supplierRows()) {
            if (supplier.name == QString::fromUtf8(row.name))
                return QString::fromLatin1(row.key);
        }
    }
    return {};
}

std::vector<SaleItem> History::linesOf(const QString& saleId) const {
    std::vector<SaleItem> lines;
    std::copy_if(saleItems.begin(), saleItems.end(), std::back_inserter(lines),
                 [&](const SaleItem& line) { return line.saleId == saleId; });
    return lines;
}

// A day without a turn gives nullptr, which is how tests recognise a closed day.
const WorkingTurn* History::turnOn(QDate day) const {
    for (const WorkingTurn& turn : turns) {
        if (turn.startTime.date() == day)
            return &turn;
    }
    return nullptr;
}

// A return item names the sale line it came from, not the product, so the product is found through
// that line. If 2 units of a 5-unit line came back, 2 are added.
qint64 History::returnedUnits(const QString& productId) const {
    qint64 returned = 0;
    for (const SaleReturnItem& item : returnItems) {
        const auto line = std::find_if(saleItems.begin(), saleItems.end(), [&](const SaleItem& saleItem) {
            return saleItem.id == item.saleItemId;
        });
        if (line != saleItems.end() && line->productId == productId)
            returned += item.quantity;
    }
    return returned;
}

QString clockOf(const QDateTime& time) {
    return time.toString(QStringLiteral("HH:mm"));
}

// Both ends count as inside.
bool between(const QDateTime& time, const QDateTime& earliest, const QDateTime& latest) {
    return time >= earliest && time <= latest;
}

// Halves round away from zero, so 12.344 gives 12.34 and −8.006 gives −8.01.
double cents(double value) {
    return std::round(value * 100.0) / 100.0;
}

HistoryRun* TradingHistoryTest::s_run = nullptr;
History* TradingHistoryTest::s_history = nullptr;
QString TradingHistoryTest::s_failure;

void TradingHistoryTest::SetUpTestSuite() {
    s_run = new HistoryRun(localTime("2026-05-13 10:00"));
    // The failure is kept as text rather than asserted here, so that SetUp can report it for each
    // test.
    s_failure = s_run->generate();
    s_history = new History(History::read(s_run->db));
}

// The History holds copies of the rows and does not depend on the run, so the two can be deleted
// in either order.
void TradingHistoryTest::TearDownTestSuite() {
    delete s_history;
    delete s_run;
    s_history = nullptr;
    s_run = nullptr;
}

// A fatal failure in SetUp makes googletest skip the test body, so no test reads the rows of a run
// that failed.
void TradingHistoryTest::SetUp() {
    ASSERT_TRUE(s_failure.isEmpty()) << s_failure.toStdString();
}

} // namespace brixo::test
