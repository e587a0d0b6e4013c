/*
 * Feeds hand-made report figures to the recommendation rules and compares the cards that come
 * back, with no database or window. A case starts from inputs that raise no alert, changes the
 * figures of one rule and looks at the titles, priorities and texts. Since the quiet inputs give a
 * single all-good card, a different card can only come from the changed figures. Expected texts
 * are Spanish unless a case asks for English.
 */
#include "core/l10n/l10n.h"
#include "features/reports/recommendation_rules.h"

#include <functional>
#include <gtest/gtest.h>

namespace brixo {
namespace {

using Priority = RecommendationPriority;

// Inputs that give no card but the all-good one.
RecommendationInputs quietInputs() {
    RecommendationInputs in;
    // One less of any of these three counts raises a card: 4 customers give "Pocos clientes
    // registrados", 1 supplier "Un solo proveedor" and 1 user "Un solo usuario".
    in.customers = 5;
    in.suppliers = 2;
    in.users = 2;
    return in;
}

// Passes the texts of the given language as an argument, so a case can ask for English without
// touching the current language.
std::vector<Recommendation> cardsOf(const RecommendationInputs& in, AppLanguage language = AppLanguage::es) {
    return recommend(in, l10nForLanguage(language));
}

// Keeps the order of the cards, so that comparing the result with a list checks the order too.
std::vector<QString> titlesOf(const std::vector<Recommendation>& cards) {
    std::vector<QString> titles;
    for (const Recommendation& card : cards)
        titles.push_back(card.title);
    return titles;
}

// Builds the projection that the purchase suggestion divides by. The first points, one for each of
// the given days, hold the same rising figure twice: 10, 11, 12 and so on. The dates stay null, so
// a case that uses this can't check anything tied to a date.
SalesProjection risingOverDays(int days) {
    SalesProjection p;
    // Set by hand to agree with the points, which rise by 1 from one to the next; nothing here
    // computes it from them.
    p.slope = 1;
    for (int i = 0; i < days; ++i)
        p.points.push_back({QDateTime(), 10.0 + i, 10.0 + i});
    // Seven more points that must not count as days of sales. For 45 units over 9 days the text
    // says 180; dividing by all 16 points would give 102 instead.
    for (int j = 0; j < 7; ++j)
        p.points.push_back({QDateTime(), 0, 20});
    return p;
}

// Three rules fire at once on the nearly empty inputs, and the cards are read by index, so their
// order is checked as well: the two medium ones come before the low one.
TEST(RecommendationRulesTest, WholeListsOfAQuietShopAndOfAnEmptyOne) {
    RecommendationInputs empty;
    // One supplier and not zero: with zero the rules give another card of high priority, as the
    // "suppliers 0" case below shows.
    empty.suppliers = 1;
    empty.users = 1;
    const std::vector<Recommendation> cards = cardsOf(empty);
    // Asserted, because the lines below index into the list.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].title, "Sin clientes registrados");
    EXPECT_EQ(cards[0].priority, Priority::medium);
    EXPECT_EQ(cards[0].icon, "people_outline");
    EXPECT_EQ(cards[1].title, "Un solo proveedor");
    EXPECT_EQ(cards[1].priority, Priority::medium);
    EXPECT_EQ(cards[2].title, "Un solo usuario");
    EXPECT_EQ(cards[2].priority, Priority::low);

    const std::vector<Recommendation> quiet = cardsOf(quietInputs());
    ASSERT_EQ(quiet.size(), 1u);
    // Compared as a whole card, so a change in the description or the icon fails here even when
    // title and priority stay the same.
    EXPECT_EQ(quiet[0],
              (Recommendation{Priority::low, "Todo se ve bien",
                              "No detectamos alertas en tu negocio. Sigue monitoreando regularmente para "
                              "detectar cambios a tiempo.",
                              "check_circle"}));
    EXPECT_EQ(cardsOf(quietInputs(), AppLanguage::en)[0].title, "Everything looks good");
}

// Runs one table of cases, each changing the figures of a single rule. Most limits are tried from
// both sides, to fix which side the limit itself belongs to: a growth of -10 is still medium and
// -10.01 is high, while a concentration of 70 is already high and 69.99 is medium.
TEST(RecommendationRulesTest, ThresholdsGiveTheirCardOrNone) {
    struct Case {
        const char* name;
        // Changes the quiet inputs in place. The setters made below copy their figures, because
        // they run in the loop, after the helper that made them has returned.
        std::function<void(RecommendationInputs&)> set;
        QString title; // empty: only the all-good card
        // Not compared when the title is empty, so those rows leave it out.
        Priority priority = Priority::low;
    };
    // The percentage is set apart from the two sums. "growth +20.01" keeps 900 against 1000 and
    // still expects strong growth, so the card has to follow the percentage.
    const auto growth = [](double pct, double current = 900, double previous = 1000) {
        return [=](RecommendationInputs& in) { in.growth = {current, pct, previous}; };
    };
    // With a total of 100, the revenue of the best sellers and their percentage are the same
    // number.
    const auto concentration = [](double pct) {
        return [=](RecommendationInputs& in) { in.concentration = {pct, pct, 100}; };
    };
    // Only the number of rows matters to these cases: 10 give the high card, 3 the medium one and
    // 2 the low one.
    const auto deadStock = [](int rows) {
        return [=](RecommendationInputs& in) {
            for (int i = 0; i < rows; ++i)
                in.deadStock.push_back({"c", QStringLiteral("P%1").arg(i), "p", 1});
        };
    };
    const auto returns = [](qint64 count, qint64 sales) {
        return [=](RecommendationInputs& in) {
            in.returns = {{{count, ReturnReason::other, 10}}, count, 10};
            // Ten per sale keeps the average ticket above 5, the mark below which the ticket card
            // would join the expected one.
            in.sales = {{}, sales, double(sales) * 10};
            // The inputs now have sales, so the share of them with a customer is set to full; a
            // low share has a card of its own.
            in.customerStats.assignmentRate = 100;
        };
    };
    const auto expenses = [](double total) {
        return [=](RecommendationInputs& in) {
            // The revenue set on the next line is 100, so this total reads directly as a
            // percentage: 30 gives the medium card, 30.01 the high one and 15 none.
            in.expenses = {{"Renta", 1, total}};
            // No cost and a profit of 100 on a revenue of 100 keep the margin rule quiet.
            in.profit = {0, 1, 100, 100};
        };
    };
    // Day 1 sells 100 and day 2, Tuesday, the given amount. At 49.99 Tuesday is below half of the
    // other day and gets its card; at exactly 50 it doesn't.
    const auto weekdays = [](double tuesday) {
        return [=](RecommendationInputs& in) { in.weekdays = {{1, 100, 1}, {1, tuesday, 2}}; };
    };
    // The second seller is measured against the first one's 100: 30 is still accepted and 29.99
    // gives the card.
    const auto sellers = [](double low) {
        return [=](RecommendationInputs& in) { in.sellers = {{1, 100, "Ana"}, {1, low, "Beto"}}; };
    };
    // Cost and profit add up to the revenue of 100, so the profit is the margin in percent.
    const auto margin = [](double pct) {
        return [=](RecommendationInputs& in) { in.profit = {100 - pct, 1, pct, 100}; };
    };
    const auto customers = [](qint64 n) { return [=](RecommendationInputs& in) { in.customers = n; }; };
    // There is one sale, so its total is also the average ticket.
    const auto ticket = [](double total) {
        return [=](RecommendationInputs& in) {
            in.sales = {{}, 1, total};
            in.customerStats.assignmentRate = 100;
        };
    };
    const Case cases[] = {
        {"growth -10", growth(-10), "Ligera baja en ventas", Priority::medium},
        {"growth -10.01", growth(-10.01), "Ventas en baja", Priority::high},
        {"growth +20", growth(20), ""},
        {"growth +20.01", growth(20.01), "Crecimiento fuerte", Priority::low},
        {"growth without sales", growth(-50, 0, 0), ""},
        {"concentration 70", concentration(70), "Alta dependencia de pocos productos", Priority::high},
        {"concentration 69.99", concentration(69.99), "Concentración moderada", Priority::medium},
        {"concentration 50", concentration(50), "Concentración moderada", Priority::medium},
        {"dead stock 10", deadStock(10), "Mucho inventario sin vender", Priority::high},
        {"dead stock 3", deadStock(3), "Productos sin movimiento", Priority::medium},
        {"dead stock 2", deadStock(2), "Producto sin ventas", Priority::low},
        {"1 return in 10 sales", returns(1, 10), "Devoluciones a monitorear", Priority::medium},
        {"2 returns in 10 sales", returns(2, 10), "Tasa de devoluciones alta", Priority::high},
        {"returns without sales", returns(2, 0), ""},
        {"expenses 30 %", expenses(30), "Gastos a revisar", Priority::medium},
        {"expenses 30.01 %", expenses(30.01), "Gastos elevados", Priority::high},
        {"expenses 15 %", expenses(15), ""},
        {"Tuesday 49.99", weekdays(49.99), "Día débil identificado", Priority::medium},
        {"Tuesday 50", weekdays(50), ""},
        {"sellers 100 and 30", sellers(30), ""},
        {"sellers 100 and 29.99", sellers(29.99), "Diferencia entre vendedores", Priority::medium},
        {"margin 9.99", margin(9.99), "Margen muy bajo", Priority::high},
        {"margin 10", margin(10), "Margen ajustado", Priority::medium},
        {"margin 20", margin(20), ""},
        {"customers 0", customers(0), "Sin clientes registrados", Priority::medium},
        {"customers 4", customers(4), "Pocos clientes registrados", Priority::low},
        {"suppliers 0", [](RecommendationInputs& in) { in.suppliers = 0; }, "Sin proveedores registrados",
         Priority::high},
        {"ticket 4.99", ticket(4.99), "Ticket promedio bajo", Priority::low},
        {"ticket 5.00", ticket(5), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew in each round, so that the figures of one case never reach the next.
        RecommendationInputs in = quietInputs();
        c.set(in);
        const std::vector<Recommendation> cards = cardsOf(in);
        // An empty title means that the rules found nothing, which still leaves one card: the
        // all-good one.
        if (c.title.isEmpty()) {
            EXPECT_EQ(titlesOf(cards), std::vector<QString>{"Todo se ve bien"});
            continue;
        }
        // Exactly one card, so a setter that also trips a second rule fails here. A failed
        // assertion leaves the whole test, and the cases after it don't run.
        ASSERT_EQ(cards.size(), 1u) << titlesOf(cards).back().toStdString();
        EXPECT_EQ(cards[0].title, c.title);
        EXPECT_EQ(cards[0].priority, c.priority);
    }
}

// Checks how figures are written into the descriptions. The inputs are reset to the quiet ones
// before each rule, so that the first card is the one under test.
TEST(RecommendationRulesTest, TextsCarryTheirFigures) {
    RecommendationInputs in = quietInputs();
    in.growth = {750, -25, 1000};
    // The fall is written without its sign and with one decimal, so -25 becomes 25.0%. The sums
    // run from the previous period to the current one, although the input holds the current one
    // first.
    EXPECT_EQ(cardsOf(in)[0].description, "Tus ventas bajaron 25.0% comparado con el período anterior "
                                          "($1,000.00 → $750.00). Revisa qué productos "
                                          "dejaron de venderse y considera promociones para recuperar.");

    in = quietInputs();
    // Two of the three returns are for damage, so that is the reason the text has to name.
    in.returns = {{{2, ReturnReason::damaged, 30}, {1, ReturnReason::other, 5}}, 3, 35};
    in.sales = {{}, 10, 100};
    in.customerStats.assignmentRate = 100;
    EXPECT_TRUE(cardsOf(in)[0].description.endsWith(
        " El motivo principal es \"Producto dañado\". Revisa calidad o descripciones de producto."));

    in = quietInputs();
    in.weekdays = {{1, 100, 1}, {1, 49.99, 2}};
    EXPECT_TRUE(
        cardsOf(in)[0].description.startsWith("Los martes son tu día más débil con $49.99 en ventas."));

    in = quietInputs();
    // Product Pi has i units in stock, a minimum of 10 and a purchase price of 2.
    for (int i = 1; i <= 5; ++i)
        in.lowStock.push_back({QString::number(i), QStringLiteral("P%1").arg(i), "c", 2, 3, i, 10});
    const Recommendation restock = cardsOf(in)[0];
    EXPECT_EQ(restock.title, "Reabastecer 5 productos");
    // The first three products are named and the other two only counted. The cost fills each one
    // up to its minimum: 9 + 8 + 7 + 6 + 5 = 35 missing units at 2 each are 70.
    EXPECT_TRUE(restock.description.contains(": P1 (1/10), P2 (2/10), P3 (3/10) y 2 más. Costo estimado de "
                                             "reabastecimiento: $70.00."))
        << restock.description.toStdString();

    // ⌈units × 36 / days⌉ in whole numbers: 45 over 9 days is 180; 11 over 9 is 44, not the 45 of doubles.
    for (const auto& [units, suggested] :
         {std::pair<qint64, const char*>{45, "~180 unidades"}, {11, "~44 unidades"}}) {
        in = quietInputs();
        in.topProducts = {{"c", "Pan", "p", units, 10}};
        in.projection = risingOverDays(9);
        const Recommendation buy = cardsOf(in)[0];
        EXPECT_EQ(buy.title, "Sugerencia de compra: Pan");
        EXPECT_TRUE(buy.description.contains(suggested)) << buy.description.toStdString();
    }

    in = quietInputs();
    // The same list feeds two rules. The offer names Ana, who has both the most purchases and the
    // highest total, and its card comes after the one about frequency.
    in.topCustomers = {{"a", "Ana", std::nullopt, 5, 300},
                       {"b", "Beto", std::nullopt, 3, 200},
                       {"c", "Carla", std::nullopt, 1, 50}};
    EXPECT_EQ(titlesOf(cardsOf(in)),
              (std::vector<QString>{"Cliente con poca frecuencia", "Oferta de fidelidad para Ana"}));
}

TEST(RecommendationRulesTest, AssignmentReadsTheShareOfAllSalesWithACustomer) {
    RecommendationInputs in = quietInputs();
    // 30 sales by 30 customers: the ten best account for 10 of them, yet every sale has a customer.
    in.sales = {{}, 30, 300};
    // One purchase each, so a share worked out from this list would be 10 of 30 sales, about 33 %,
    // and not the 100 % set below.
    for (int i = 0; i < 10; ++i)
        in.topCustomers.push_back({QString::number(i), QStringLiteral("C%1").arg(i), std::nullopt, 1, 10});
    in.customerStats.assignmentRate = 100;
    // The icon stands for the card about unassigned sales here. The loop allows other cards, which
    // this list of customers may well bring.
    for (const Recommendation& card : cardsOf(in))
        EXPECT_NE(card.icon, "person_add") << card.title.toStdString();
    // Nothing but the rate changes, so the card that now appears is due to the rate alone.
    in.customerStats.assignmentRate = 24.9;
    const auto cards = cardsOf(in);
    EXPECT_TRUE(std::any_of(cards.begin(), cards.end(), [](const Recommendation& c) {
        return c.title == "Pocas ventas con cliente asociado";
    }));
}

} // namespace
} // namespace brixo
