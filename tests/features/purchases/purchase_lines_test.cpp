/*
 * Checks the purchase form's logic on plain values, with no database. Picked items are merged into
 * draft lines, and the drafts are totalled and turned into the inputs for saving; stored items
 * take the way back into named drafts. The last test covers the text side of the number fields:
 * stepping, filtering while typing, and error messages. Tests that compare translated text set
 * Spanish first, because the language is shared state.
 */
#include "core/l10n/l10n.h"
#include "data/records/purchase_item.h"
#include "features/purchases/purchase_lines.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

// The last value tells a product from an ingredient and decides which of the two ids a draft line
// gets; the other stays empty.
const PurchasePick flour{"i1", "Harina", false};
const PurchasePick soda{"p1", "Refresco", true};

TEST(PurchaseLinesTest, TheSameItemAtTheSamePriceMergesAndAnotherPriceIsItsOwnLine) {
    std::vector<PurchaseLineDraft> lines;
    addPurchaseLine(lines, soda, 2, 4.0);
    addPurchaseLine(lines, flour, 2.5, 4.0);
    // Same item and same price as the first line, so 2 + 3 = 5 is collected there and the line
    // keeps its place. The next call differs in price alone and opens a new line.
    addPurchaseLine(lines, soda, 3, 4.0);
    addPurchaseLine(lines, soda, 1, 4.5);
    // An ingredient and a product may share an id without merging.
    addPurchaseLine(lines, {"p1", "Harina integral", false}, 1, 4.0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (PurchaseLineDraft{std::nullopt, QString("p1"), "Refresco", 5, 4.0}));
    EXPECT_EQ(lines[1], (PurchaseLineDraft{QString("i1"), std::nullopt, "Harina", 2.5, 4.0}));
    EXPECT_EQ(lines[2], (PurchaseLineDraft{std::nullopt, QString("p1"), "Refresco", 1, 4.5}));
    EXPECT_EQ(lines[3].ingredientId, QString("p1"));
    // 5 * 4.0 + 2.5 * 4.0 + 1 * 4.5 + 1 * 4.0 = 38.5.
    EXPECT_DOUBLE_EQ(purchaseTotal(lines), 20 + 10 + 4.5 + 4);

    const std::vector<PurchaseItemInput> inputs = purchaseItemInputs(lines);
    ASSERT_EQ(inputs.size(), 4u);
    EXPECT_EQ(inputs[1].ingredientId, QString("i1"));
    EXPECT_EQ(inputs[1].productId, std::nullopt);
    EXPECT_EQ(inputs[1].quantity, 2.5);
    EXPECT_EQ(inputs[1].unitaryPriceBuy, 4.0);
}

TEST(PurchaseLinesTest, TheFormsTwoLineExampleTotals) {
    std::vector<PurchaseLineDraft> lines;
    addPurchaseLine(lines, flour, 2.5, 4.0);
    addPurchaseLine(lines, soda, 3, 1.5);
    EXPECT_EQ(lines[0].total(), 10.0);
    EXPECT_EQ(lines[1].total(), 4.5);
    EXPECT_EQ(purchaseTotal(lines), 14.5);
    // A whole quantity still shows one decimal, and the text ends with a space so that the price
    // can follow directly.
    EXPECT_EQ(purchaseLineQuantityText(lines[1].quantity), "3.0 × ");
    EXPECT_EQ(purchaseLineQuantityText(lines[0].quantity), "2.5 × ");
}

TEST(PurchaseLinesTest, StoredLinesAreNamedByTheirItemOrAsDeleted) {
    setCurrentLanguage(AppLanguage::es);
    const QHash<QString, QString> names{{"i1", "Harina"}, {"p1", "Refresco"}};
    // When both ids are present the ingredient wins. An id missing from the names is shown with
    // its number, and a line with neither id reads as deleted.
    const struct {
        std::optional<QString> ingredientId;
        std::optional<QString> productId;
        const char* name;
    } cases[] = {
        {QString("i1"), std::nullopt, "Harina"},       {QString("i9"), std::nullopt, "Ingrediente #i9"},
        {QString("i1"), QString("p1"), "Harina"},      {std::nullopt, QString("p1"), "Refresco"},
        {std::nullopt, QString("p9"), "Producto #p9"}, {std::nullopt, std::nullopt, "Ítem eliminado"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(purchaseLineName(c.ingredientId, c.productId, names), QString::fromUtf8(c.name)) << c.name;

    // With both ids empty the line must still be kept, since its 2 * 3 = 6 belongs to the purchase
    // total.
    PurchaseItem gone{};
    gone.quantity = 2;
    gone.unitaryPriceBuy = 3;
    const std::vector<PurchaseLineDraft> lines = purchaseLinesOf({gone}, names);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, "Ítem eliminado");
    EXPECT_FALSE(lines[0].ingredientId || lines[0].productId);
    EXPECT_EQ(lines[0].total(), 6.0);
}

TEST(PurchaseLinesTest, StepsFiltersAndChecksOfTheFields) {
    setCurrentLanguage(AppLanguage::es);
    // A step is 1, and empty or unreadable text counts as 0. Fractions are written with two
    // decimals, so 0.5 steps up to 1.50. Stepping down stops at 0, so 0.5 gives 0 and not -0.5,
    // and from 0 there is no step at all.
    const struct {
        const char* text;
        const char* up;
        std::optional<QString> down;
    } steps[] = {
        {"", "1", std::nullopt},           {"0", "1", std::nullopt}, {"0.5", "1.50", QString("0")},
        {"1.25", "2.25", QString("0.25")}, {"3", "4", QString("2")}, {"abc", "1", std::nullopt},
    };
    for (const auto& c : steps) {
        EXPECT_EQ(stepPurchaseQuantityUp(c.text), c.up) << c.text;
        EXPECT_EQ(stepPurchaseQuantityDown(c.text), c.down) << c.text;
    }

    // Keeps the longest valid beginning: digits, one point and at most two decimals. The rest is
    // cut, not rounded, so 12.345 gives 12.34, and a wrong first character leaves nothing.
    const struct {
        const char* edited;
        const char* kept;
    } filters[] = {{"12.345", "12.34"}, {"12", "12"}, {"a1", ""}, {"1.2.3", "1.2"}, {".5", ".5"}, {"-3", ""}};
    for (const auto& c : filters)
        EXPECT_EQ(filterPurchaseNumber(c.edited), c.kept) << c.edited;

    // An empty error means the quantity is accepted. Ingredients may be bought in fractions,
    // products in whole units, and zero or empty text fails for both.
    const struct {
        const char* text;
        bool product;
        const char* error;
    } quantities[] = {
        {"2.5", true, "Debe ser un número entero"},
        {"2.5", false, ""},
        {"3", true, ""},
        {"", false, "La cantidad debe ser mayor a 0"},
        {"0", true, "La cantidad debe ser mayor a 0"},
    };
    for (const auto& c : quantities)
        EXPECT_EQ(purchaseQuantityError(c.text, c.product).value_or(QString()), QString::fromUtf8(c.error))
            << c.text;
    EXPECT_EQ(purchaseUnitPriceError("").value_or(QString()), "El precio debe ser mayor a 0");
    EXPECT_EQ(purchaseUnitPriceError("1.50"), std::nullopt);
}

} // namespace
} // namespace brixo
