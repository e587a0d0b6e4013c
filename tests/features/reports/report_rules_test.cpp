/*
 * Checks the rules behind the report texts and the stock table: number formats, margins, item
 * counts, filter descriptions and width breakpoints. Larger sets of cases are tables of inputs and
 * expected results, so a new case is one more row. The current language is state shared between
 * tests; those that switch it put Spanish back at their end.
 */
#include "core/l10n/l10n.h"
#include "features/reports/report_rules.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

using namespace report_texts;

// A figure that rounds to zero loses its minus, while growth puts a plus before zero. quantity
// drops the decimals of whole numbers only; 1.005 reads "1.00" because the nearest double lies
// just below it.
TEST(ReportRulesTest, FiguresReadWithTheirDecimalsAndSigns) {
    const struct {
        QString got;
        QString expected;
    } cases[] = {
        {percent(0), "0.0%"},
        {percent(12.345), "12.3%"},
        {percent(-25), "-25.0%"},
        {percent(-0.04), "0.0%"}, // no negative zero
        {growth(0), "+0.0%"},
        {growth(-0.1), "-0.1%"},
        {growth(12.5), "+12.5%"},
        {quantity(5.0), "5"},
        {quantity(0), "0"},
        {quantity(2.5), "2.50"},
        {quantity(-3), "-3"},
        {quantity(1.005), "1.00"},
        {shareTitle(0, 50), "0%"},
        {shareTitle(50, 50), "100%"},
        {shareTitle(1, 3), "33%"},
        {shareTitle(5, 0), "0%"},
        {shareLegend(0, 50), "0.0%"},
        {shareLegend(1, 3), "33.3%"},
        {profitableBanner(0), "Tu negocio genera utilidad. Por cada $100 vendidos, ganas $0.0."},
        {profitableBanner(33.333), "Tu negocio genera utilidad. Por cada $100 vendidos, ganas $33.3."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

// Margin is a percentage of the second argument: -50 on 100 gives -50. With a divisor of 0 both
// functions return exactly 0 instead of infinity or NaN.
TEST(ReportRulesTest, MarginAndAverageTicketAreZeroWithoutRevenueOrSales) {
    EXPECT_EQ(margin(-20, 0), 0.0);
    EXPECT_DOUBLE_EQ(margin(25, 100), 25.0);
    EXPECT_DOUBLE_EQ(margin(-50, 100), -50.0);
    EXPECT_EQ(averageTicket(100, 0), 0.0);
    EXPECT_DOUBLE_EQ(averageTicket(100, 4), 25.0);
}

// While the first argument is false the number is ignored, so a 3 still reads as a dash.
TEST(ReportRulesTest, TheCountPillWaitsThenCountsItems) {
    setCurrentLanguage(AppLanguage::es);
    EXPECT_EQ(stockCount(false, 0), "—");
    EXPECT_EQ(stockCount(false, 3), "—");
    EXPECT_EQ(stockCount(true, 0), "0 artículos");
    EXPECT_EQ(stockCount(true, 1), "1 artículo");
    EXPECT_EQ(stockCount(true, 12), "12 artículos");
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(stockCount(true, 1), "1 item");
    EXPECT_EQ(stockCount(true, 12), "12 artículos"); // the plural stays Spanish
    setCurrentLanguage(AppLanguage::es);
}

// The query counts only after trimming: three spaces give 0 active filters, and " leche " with
// lowStock gives 2 and reads "leche".
TEST(ReportRulesTest, TheFilterDescriptionNamesOnlyTheFiltersThatNarrow) {
    using Status = InventoryStockStatusFilter;
    using Type = InventoryStockTypeFilter;
    const struct {
        AppLanguage language;
        InventoryStockFilterState filter;
        int active;
        QString description;
    } cases[] = {
        {AppLanguage::es, {}, 0, "Sin filtros aplicados"},
        {AppLanguage::es, {"   ", Status::all, Type::all}, 0, "Sin filtros aplicados"},
        {AppLanguage::es, {" leche ", Status::lowStock, Type::all}, 2, "Búsqueda: leche | Estado: Stock bajo"},
        {AppLanguage::en, {"leche", Status::lowStock, Type::all}, 2, "Search: leche | Estado: Low stock"},
        {AppLanguage::es, {"", Status::outOfStock, Type::ingredient}, 2, "Tipo: Ingredientes | Estado: Sin stock"},
        {AppLanguage::es, {"x", Status::inactive, Type::product}, 3,
         "Búsqueda: x | Tipo: Productos | Estado: Inactivo"},
    };
    for (const auto& c : cases) {
        // The language has to be set before the description is built, so both calls stand in the
        // loop and not in the table.
        setCurrentLanguage(c.language);
        EXPECT_EQ(activeStockFilters(c.filter), c.active) << c.description.toStdString();
        EXPECT_EQ(stockFilterDescription(c.filter), c.description);
    }
    setCurrentLanguage(AppLanguage::es);
}

// Widths come in pairs around each switch: 599 and 600 for the height, 799 and 800 for the
// stacking.
TEST(ReportRulesTest, TheStockTableSwitchesAtItsBreakpoints) {
    const struct {
        double width;
        bool stacked;
        double height;
    } cases[] = {{400, true, 620}, {599, true, 620}, {600, true, 560}, {799, true, 560}, {800, false, 560},
                 {1280, false, 560}};
    for (const auto& c : cases) {
        EXPECT_EQ(stockFiltersStacked(c.width), c.stacked) << c.width;
        EXPECT_EQ(stockTableHeight(c.width), c.height) << c.width;
    }
}

} // namespace
} // namespace brixo
