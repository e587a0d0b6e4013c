/*
 * Checks how a stock item derives its status, unit label and value, and how the report providers
 * order and filter such items. The first test builds items in memory, while the fixture tests seed
 * a database with four products and three ingredients and read them back through the providers. A
 * provider has to settle before its value is read, because the data loads asynchronously. The
 * filter object is shared with the filtered provider, so a query, status or type set on it changes
 * the next list read.
 */
#include "features/reports/inventory_stock_item.h"
#include "features/reports/report_fixture.h"

#include <QSignalSpy>

namespace brixo {
namespace {

using test::Reading;

// Fields are filled by position. The unit cost is 2 and the unit stays empty, which makes
// unitLabel() fall back to "Unidad".
InventoryStockItem productItem(double stock, double stockMin, bool active = true) {
    return {"p", StockEntityType::product, "Pan", "P1", stock, stockMin, 2, active, std::nullopt};
}

InventoryStockItem ingredientItem(double stock, double stockMin) {
    return {"i", StockEntityType::ingredient, "Harina", "I1", stock, stockMin, 2, true, UnitType::kg};
}

TEST(InventoryStockItemTest, StatusIsInactiveThenOutOfStockThenLowStock) {
    setCurrentLanguage(AppLanguage::es);
    struct Case {
        const char* name;
        InventoryStockItem item;
        InventoryStockStatus status;
    };
    // Some rows meet several conditions and so pin the order of the checks: the inactive product
    // at 0 would otherwise be out of stock, and 0 with minimum 0 would otherwise be low. The
    // minimum itself counts as low, so 2.5 against 2.5 is low and 2.51 is not.
    const Case cases[] = {
        {"inactive product at 0", productItem(0, 5, false), InventoryStockStatus::inactive},
        {"at the minimum", productItem(5, 5), InventoryStockStatus::lowStock},
        {"0 with minimum 0", productItem(0, 0), InventoryStockStatus::outOfStock},
        {"below zero", productItem(-3, 0), InventoryStockStatus::outOfStock},
        {"above the minimum", productItem(6, 5), InventoryStockStatus::inStock},
        {"ingredient at its minimum", ingredientItem(2.5, 2.5), InventoryStockStatus::lowStock},
        {"ingredient just above", ingredientItem(2.51, 2.5), InventoryStockStatus::inStock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.status(), c.status);
    }
    EXPECT_EQ(productItem(1, 0).unitLabel(), "Unidad");
    EXPECT_EQ(ingredientItem(1, 0).unitLabel(), "kilogramo (kg)");
    // 2.5 in stock times the helper's unit cost of 2.
    EXPECT_EQ(ingredientItem(2.5, 0).stockValue(), 5.0);
}

class InventoryStockItemsTest : public test::ReportTest {
protected:
    InventoryStockItemsTest() {
        // Products and ingredients, each created in id order, so newest first is the reverse.
        addProduct("Queso", 0, 0, 1, 2, true, 1000);     // out of stock
        addProduct("Sin stock", 9, 1, 1, 2, true, 1001); // its name, not its status
        addProduct("Leche", 2, 3, 1, 2, true, 1002);     // low
        addProduct("Viejo", 0, 0, 1, 2, false, 1003);    // inactive
        addIngredient("Azúcar", 2.5, 2.5, "kg", 1000);   // low
        addIngredient("Harina", 0, 1, "kg", 1001);       // out of stock
        // In stock, as 3 is above 1. The last argument is left out, and the expected lists put Sal
        // before Harina, so the default must count as newer than 1001.
        addIngredient("Sal", 3, 1, "g", 1002);
    }

    // Ids keep the provider's order, so a comparison checks order as well as membership. The
    // fixture uses the name as id, which is why the expected lists hold names.
    QStringList filtered() {
        settle(reports.filteredInventoryStockItemsProvider);
        QStringList ids;
        for (const InventoryStockItem& item : reports.filteredInventoryStockItemsProvider.value())
            ids.append(item.id);
        return ids;
    }
};

TEST_F(InventoryStockItemsTest, ItemsComeProductsFirstThenIngredientsEachNewestFirst) {
    Reading reading(reports.inventoryStockItemsProvider);
    settle(reports.inventoryStockItemsProvider);
    QStringList ids;
    for (const InventoryStockItem& item : reports.inventoryStockItemsProvider.value())
        ids.append(item.id);
    EXPECT_EQ(ids, QStringList({"Viejo", "Leche", "Sin stock", "Queso", "Sal", "Harina", "Azúcar"}));

    // Written straight to the database to show that the list follows such a change. Harina is at
    // index 5, after the four products and Sal, and the new value arrives later, hence the
    // polling.
    db.execute("UPDATE ingredients SET stock = 7 WHERE id = 'Harina'");
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.inventoryStockItemsProvider.value()[5].stock == 7; }));
}

TEST_F(InventoryStockItemsTest, SearchAndFiltersOverTheTextsOfEachItem) {
    InventoryStockFilter& filter = *reports.stockFilter();
    Reading reading(reports.filteredInventoryStockItemsProvider);
    settle(reports.filteredInventoryStockItemsProvider);
    struct Case {
        const char* query;
        InventoryStockStatusFilter status;
        InventoryStockTypeFilter type;
        QStringList ids;
    };
    using Status = InventoryStockStatusFilter;
    using Type = InventoryStockTypeFilter;
    // "gramo" also finds the items in kg, since their label is "kilogramo (kg)". Viejo has 0 in
    // stock but is missing under outOfStock because inactive wins.
    const Case cases[] = {
        {"", Status::all, Type::all, {"Viejo", "Leche", "Sin stock", "Queso", "Sal", "Harina", "Azúcar"}},
        {"   ", Status::all, Type::all, {"Viejo", "Leche", "Sin stock", "Queso", "Sal", "Harina", "Azúcar"}},
        // Through the status label, and the one product named so.
        {"sin stock", Status::all, Type::all, {"Sin stock", "Queso", "Harina"}},
        // Through the type label.
        {"producto", Status::all, Type::all, {"Viejo", "Leche", "Sin stock", "Queso"}},
        // Accents and case folded, in the name or the unit label.
        {" AZUCAR ", Status::all, Type::all, {"Azúcar"}},
        {"gramo", Status::all, Type::ingredient, {"Sal", "Harina", "Azúcar"}},
        {"", Status::lowStock, Type::ingredient, {"Azúcar"}},
        {"", Status::lowStock, Type::all, {"Leche", "Azúcar"}},
        {"", Status::inactive, Type::all, {"Viejo"}},
        {"", Status::outOfStock, Type::product, {"Queso"}},
    };
    // The filter object lives through the whole loop, so each row sets the query, status and type,
    // and nothing carries over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        filter.setSearchQuery(c.query);
        filter.setStatus(c.status);
        filter.setType(c.type);
        // A change of the filter filters at once, without a new read.
        EXPECT_FALSE(reports.filteredInventoryStockItemsProvider.loading());
        EXPECT_EQ(filtered(), c.ids);
    }

    // Each operation replaces its own part; the query is kept as typed.
    filter.setSearchQuery(" le ");
    filter.setStatus(InventoryStockStatusFilter::lowStock);
    // The product type is left over from the last row of the cases above, so changing that row
    // changes this expectation.
    EXPECT_EQ(filter.state(), (InventoryStockFilterState{" le ", Status::lowStock, Type::product}));
    // Attached after the setters, so it counts just the two clears. The second finds the filter
    // already clear and emits nothing, which gives 1.
    QSignalSpy changes(&filter, &InventoryStockFilter::changed);
    filter.clearAll();
    filter.clearAll();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(filter.state(), InventoryStockFilterState{});
    EXPECT_EQ(filtered().size(), 7);
}

} // namespace
} // namespace brixo
