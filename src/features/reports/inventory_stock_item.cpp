/*
 * Brings products and ingredients into one row type, derives each row's stock status and filters
 * the rows by type, status and search text. Filtering tests the two choices first and then looks
 * for the normalized query in texts made per item. Those texts hold labels in the current
 * language, so texts that a caller keeps must be made again when the language or the items change.
 */
#include "features/reports/inventory_stock_item.h"

#include "core/formatting/text_normalizer.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "data/enums/labels/enum_labels.h"

#include <QHashFunctions>
#include <algorithm>

namespace brixo {

QString label(InventoryStockStatus value) {
    const AppLocalizations& texts = currentL10n();
    // There is no default, so the compiler can warn of a status without a case. A number cast from
    // outside the enum ends in the empty string below.
    switch (value) {
    case InventoryStockStatus::inStock:
        return texts.sDisponible();
    case InventoryStockStatus::lowStock:
        return texts.sStockBajo();
    case InventoryStockStatus::outOfStock:
        return texts.sSinStock();
    case InventoryStockStatus::inactive:
        return texts.sInactivo();
    }
    return {};
}

QString label(InventoryStockStatusFilter value) {
    if (value == InventoryStockStatusFilter::all)
        return currentL10n().sTodos();
    // The filter enum has "all" in front, so its values lie one higher: lowStock is 2 there and 1
    // in InventoryStockStatus.
    return label(InventoryStockStatus(int(value) - 1));
}

QString label(InventoryStockTypeFilter value) {
    const AppLocalizations& texts = currentL10n();
    switch (value) {
    case InventoryStockTypeFilter::all:
        return texts.sTodos();
    case InventoryStockTypeFilter::product:
        return texts.sProductos();
    case InventoryStockTypeFilter::ingredient:
        return texts.productIngredients();
    }
    return {};
}

InventoryStockItem InventoryStockItem::fromProduct(const Product& product) {
    // The values are matched to the struct's fields by position. Stock, minimum and cost are all
    // doubles, so swapping them or reordering the fields would still compile.
    return {product.id,
            StockEntityType::product,
            product.name,
            product.code,
            double(product.stock),
            double(product.stockMin),
            product.unitaryPriceBuy,
            product.active,
            std::nullopt};
}

InventoryStockItem InventoryStockItem::fromIngredient(const Ingredient& ingredient) {
    // The fixed true means that status() never gives inactive for a row made here, so the inactive
    // filter leaves no ingredients.
    return {ingredient.id,
            StockEntityType::ingredient,
            ingredient.name,
            ingredient.code,
            ingredient.stock,
            ingredient.stockMin,
            ingredient.unitaryPriceBuy,
            true,
            ingredient.unit};
}

QString InventoryStockItem::unitLabel() const {
    return unit ? label(*unit) : currentL10n().sUnidad();
}

InventoryStockStatus InventoryStockItem::status() const {
    if (!isActive)
        return InventoryStockStatus::inactive;
    // Must come before the minimum test, which a stock of 0 would also pass. With a minimum of 5,
    // stock 0 is out of stock, 5 is low and 6 is in stock; with a minimum of 0 nothing is ever
    // low.
    if (stock <= 0)
        return InventoryStockStatus::outOfStock;
    if (stock <= stockMin)
        return InventoryStockStatus::lowStock;
    return InventoryStockStatus::inStock;
}

size_t qHash(const InventoryStockItem& item, size_t seed) {
    // Covers the same fields as the defaulted ==, so equal items hash alike. A field hashed here
    // but left out of the comparison would break that. A missing unit counts as -1.
    return qHashMulti(seed, item.id, int(item.entityType), item.name, item.code, item.stock, item.stockMin,
                      item.unitCost, item.isActive, item.unit ? int(*item.unit) : -1);
}

std::vector<InventoryStockItem> joinStockItems(const std::vector<Product>& products,
                                               const std::vector<Ingredient>& ingredients) {
    std::vector<InventoryStockItem> items;
    items.reserve(products.size() + ingredients.size());
    for (const Product& product : products)
        items.push_back(InventoryStockItem::fromProduct(product));
    for (const Ingredient& ingredient : ingredients)
        items.push_back(InventoryStockItem::fromIngredient(ingredient));
    return items;
}

namespace {

bool passesChoices(const InventoryStockItem& item, const InventoryStockFilterState& filter) {
    if (filter.type == InventoryStockTypeFilter::product && item.entityType != StockEntityType::product)
        return false;
    if (filter.type == InventoryStockTypeFilter::ingredient && item.entityType != StockEntityType::ingredient)
        return false;
    // The same shift by one as in the label: the filter's outOfStock is 3 and matches status 2.
    return filter.status == InventoryStockStatusFilter::all || int(filter.status) - 1 == int(item.status());
}

// The query normalized; empty passes everything.
bool matches(const StockSearchTexts& search, const QString& query) {
    // The query must lie whole within one text; words split between, say, the name and the code do
    // not match.
    return query.isEmpty() || std::any_of(search.texts.begin(), search.texts.end(),
                                          [&](const QString& text) { return text.contains(query); });
}

} // namespace

StockSearchTexts stockSearchTexts(const InventoryStockItem& item) {
    // The status label is among the texts, so a change of stock alone can make them stale.
    return {{TextNormalizer::normalize(item.name), TextNormalizer::normalize(item.code),
             TextNormalizer::normalize(label(item.entityType)), TextNormalizer::normalize(item.unitLabel()),
             TextNormalizer::normalize(label(item.status()))}};
}

bool passesFilter(const InventoryStockItem& item, const InventoryStockFilterState& filter) {
    // The choices come first, so no texts are made for an item they already reject.
    return passesChoices(item, filter) &&
           matches(stockSearchTexts(item), TextNormalizer::normalize(filter.searchQuery.trimmed()));
}

std::vector<InventoryStockItem> filterStockItems(const std::vector<InventoryStockItem>& items,
                                                 const InventoryStockFilterState& filter) {
    // Made for every item, even those the choices will reject, because the overload pairs texts
    // and items by position.
    std::vector<StockSearchTexts> texts;
    texts.reserve(items.size());
    for (const InventoryStockItem& item : items)
        texts.push_back(stockSearchTexts(item));
    return filterStockItems(items, texts, filter);
}

std::vector<InventoryStockItem> filterStockItems(const std::vector<InventoryStockItem>& items,
                                                 const std::vector<StockSearchTexts>& texts,
                                                 const InventoryStockFilterState& filter) {
    // Normalized once for the whole run, in the same way as the texts; otherwise case or accents
    // would prevent a match. Spaces around the query are dropped, so a query of spaces alone
    // filters nothing.
    const QString query = TextNormalizer::normalize(filter.searchQuery.trimmed());
    std::vector<InventoryStockItem> passed;
    // Texts are indexed without a check, so there must be at least as many as items. The items
    // that pass keep their order.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (passesChoices(items[i], filter) && matches(texts[i], query))
            passed.push_back(items[i]);
    return passed;
}

} // namespace brixo
