// A café's first day on a server PC, as its owner goes through it: the first administrator, a shift of
// 100, a category, a tax, an area, an ingredient, two products, a discounted cash sale and a card sale,
// then the close with the expected cash. The stored rows are what the day's reports and the ticket read.
#include "app/app_scope.h"
#include "app_walk.h"
#include "core/router/route_names.h"
#include "data/enums/comanda_status.h"
#include "data/enums/discount_type.h"
#include "data/enums/stored_enum.h"
#include "data/repositories/comandas_repository.h"
#include "data/repositories/product_repository.h"
#include "features/pos/pos_payment_flow.h"
#include "features/taxes/tax_form.h"
#include "signal_waits.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace brixo {
namespace {

using test::Window;

QVariant toVariant(const SqlValue& value) {
    return std::visit(
        [](const auto& held) -> QVariant {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>)
                return {};
            else
                return QVariant::fromValue(held);
        },
        value);
}

class CafeFirstDayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::application(); }

    // The first column of every row the query gives.
    QVariantList column(const QString& sql) {
        return QCoro::waitFor(m_scope.database().database().run([sql](Connection& connection) {
            QVariantList values;
            for (const SqlRow& row : connection.select(sql))
                values.append(toVariant(row.value(0)));
            return values;
        }));
    }
    QVariant value(const QString& sql) {
        const QVariantList values = column(sql);
        return values.isEmpty() ? QVariant() : values.front();
    }

    QTemporaryDir m_dir;
    test::OwnPreferences m_preferences{m_dir.path()};
    AppScope m_scope{m_dir.path()};
};

TEST_F(CafeFirstDayTest, TheDayEndsWithItsSalesStockShiftComandaAndAuditRowsStored) {
    Window window;
    m_scope.start();
    test::createFirstAdmin(window, QStringLiteral("Marta"), QStringLiteral("cafe2026"));
    test::signIn(window, QStringLiteral("Marta"), QStringLiteral("cafe2026"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::cartBuilt(m_scope); }, 10000));
    QCoro::waitFor(m_scope.workingTurn()->openTurn(100, std::nullopt));

    // The catalogue of the morning.
    QCoro::waitFor(
        m_scope.productCategoryCommands()->save(std::nullopt, QStringLiteral("Cafés"), 0xe541, 0xFF795548));
    QCoro::waitFor(m_scope.areaCommands()->createArea({.name = QStringLiteral("Barra")}));
    TaxForm tax;
    tax.setProperty("repositories", QVariant::fromValue(m_scope.repositories()));
    tax.startNew();
    tax.setName(QStringLiteral("IVA"));
    tax.setRateText(QStringLiteral("10"));
    QSignalSpy taxSaved(&tax, &TaxForm::saved);
    tax.submit();
    ASSERT_TRUE(test::waitForSignals(taxSaved));
    QCoro::waitFor(m_scope.catalogueCommands().createIngredient({.code = QStringLiteral("LECHE"),
                                                                 .name = QStringLiteral("Leche"),
                                                                 .stock = 10,
                                                                 .unit = UnitType::l}));
    const QString milk = value("SELECT id FROM ingredients").toString();
    const QString area = value("SELECT id FROM areas").toString();
    const QString category = value("SELECT id FROM product_categories WHERE name = 'Cafés'").toString();
    QCoro::waitFor(m_scope.catalogueCommands().createProduct({.areaId = area,
                                                              .categoryId = category,
                                                              .code = QStringLiteral("CAFE"),
                                                              .ingredients = {{milk, 0.2}},
                                                              .name = QStringLiteral("Café con leche"),
                                                              .stock = 50,
                                                              .unitaryPriceBuy = 0.8,
                                                              .unitaryPriceSell = 2.5}));
    QCoro::waitFor(m_scope.catalogueCommands().createProduct({.code = QStringLiteral("CROI"),
                                                              .name = QStringLiteral("Croissant"),
                                                              .stock = 20,
                                                              .unitaryPriceBuy = 0.5,
                                                              .unitaryPriceSell = 1.8}));
    const auto product = [&](const char* code) {
        const QString id =
            value(QStringLiteral("SELECT id FROM products WHERE code = '%1'").arg(code)).toString();
        const std::optional<Product> stored =
            QCoro::waitFor(m_scope.repositories()->productRepository()->getById(id));
        return ProductViewModel::fromEntity(stored.value());
    };

    PosPaymentFlow* flow = test::showCounter(m_scope, window);
    ASSERT_NE(flow, nullptr);
    const auto paidSales = [&] { return value("SELECT COUNT(*) FROM sales").toInt(); };

    const ProductViewModel coffee = product("CAFE");
    ASSERT_TRUE(QCoro::waitFor(m_scope.cart()->addToCart(coffee)));
    ASSERT_TRUE(QCoro::waitFor(m_scope.cart()->addToCart(coffee)));
    QCoro::waitFor(m_scope.cart()->applyGlobalDiscount(DiscountType::percentage, 10));
    flow->confirm(test::payment(QStringLiteral("cash"), 10, 10 - 4.95));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paidSales() == 1; }, 10000));
    // Paying sends the coffee's comanda to the bar.
    ASSERT_TRUE(QTest::qWaitFor([&] { return value("SELECT COUNT(*) FROM comandas").toInt() == 1; }, 10000));

    // The next customer pays without the last one's discount.
    ASSERT_TRUE(QCoro::waitFor(m_scope.cart()->addToCart(product("CROI"))));
    flow->confirm(test::payment(QStringLiteral("card"), 1.98, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paidSales() == 2; }, 10000));

    // The bar follows the coffee's comanda on its board up to the counter.
    m_scope.rootView()->tabs()->activateRoute(routes::comandas);
    const QString comanda = value("SELECT id FROM comandas").toString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return m_scope.comandaBoard()->cardsOf(area) &&
                   m_scope.comandaBoard()->cardsOf(area)->rowCount() == 1;
        },
        10000));
    int advanced = 0;
    for (const ComandaStatus status :
         {ComandaStatus::enPreparacion, ComandaStatus::listo, ComandaStatus::entregado}) {
        m_scope.comandaBoard()->advance(comanda, int(status));
        const QString name = toName(status);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return value("SELECT status FROM comandas").toString() == name; }, test::loadedWaitMs))
            << name.toStdString();
        // Its audit row follows the status write: the shift closes after it, as at a real counter.
        ++advanced;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return value("SELECT COUNT(*) FROM audit_logs WHERE action = 'comandaUpdate'").toInt() ==
                       advanced;
            }, test::loadedWaitMs));
    }

    const std::optional<WorkingTurnViewModel> turn = QCoro::waitFor(m_scope.workingTurn()->currentTurn());
    ASSERT_TRUE(turn);
    QCoro::waitFor(m_scope.workingTurn()->closeTurn(turn->id, 104.95, std::nullopt));

    // Tax on top of the discounted lines; the paid cart's discount does not carry over to the next sale.
    EXPECT_EQ(column("SELECT printf('%s %.2f %.2f %.2f %.2f %.2f %.2f', payment_method, subtotal, discount, "
                     "tax_amount, total, amount_paid, change) FROM sales ORDER BY created_at, rowid"),
              (QVariantList{"cash 5.00 0.50 0.45 4.95 10.00 5.05", "card 1.80 0.00 0.18 1.98 1.98 0.00"}));
    EXPECT_EQ(column("SELECT printf('%s %d %.2f', p.code, i.quantity, i.price) FROM sale_items i "
                     "JOIN products p ON p.id = i.product_id ORDER BY p.code"),
              (QVariantList{"CAFE 2 2.50", "CROI 1 1.80"}));
    EXPECT_EQ(column("SELECT printf('%s %d', code, stock) FROM products ORDER BY code"),
              (QVariantList{"CAFE 48", "CROI 19"}));
    EXPECT_DOUBLE_EQ(value("SELECT stock FROM ingredients").toDouble(), 9.6);
    EXPECT_EQ(value("SELECT printf('%.2f %.2f %.2f %d %d', initial_cash, accumulated_sales, declared_cash, "
                    "end_time IS NOT NULL, closed_by_user_id = opened_by_user_id) FROM working_turns"),
              "100.00 6.93 104.95 1 1");
    // The coffee went to the bar, and its comanda names the sale that paid it.
    EXPECT_EQ(value("SELECT COUNT(*) FROM comandas c JOIN sales s ON s.id = c.sale_id "
                    "WHERE s.payment_method = 'cash' AND c.area_id = '" +
                    area + "'"),
              1);
    // The owner's steps in the order taken; the carts', pre-sales' and tickets' own rows between them.
    EXPECT_EQ(column("SELECT action || ' ' || entity_type FROM audit_logs WHERE action NOT IN ('cartAction', "
                     "'preSaleCreate', 'preSalePay', 'printTicket') ORDER BY created_at, rowid"),
              (QVariantList{"login auth", "openWorkingTurn workingTurn", "create productCategory", "create tax",
                            "create ingredient", "create product", "create product", "sale sale",
                            "comandaCreate comanda", "sale sale", "comandaUpdate comanda", "comandaUpdate comanda",
                            "comandaUpdate comanda", "closeWorkingTurn workingTurn"}));
    // Both tickets were declined, neither printed nor shared.
    EXPECT_EQ(value("SELECT COUNT(*) FROM audit_logs WHERE action = 'printTicket'"), 0);
}

} // namespace
} // namespace brixo
