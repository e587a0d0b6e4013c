/*
 * Presents a vector of products and ingredients as a list model narrowed by a search text. The
 * items stay in the caller's order, and a second vector holds the indexes of those that match, so
 * a row is translated through it before an item is reached. Setting items or changing the query
 * rebuilds that index vector inside a model reset. Roles are answered from a common set of facts
 * drawn from either kind of item, which the static itemData() also offers without a model
 * instance.
 */
#include "core/components/inventory_item_list_model.h"

#include "core/components/inventory_texts.h"
#include "core/components/memory_images.h"
#include "core/formatting/currency_formatter.h"
#include "core/formatting/text_normalizer.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"

namespace brixo {
namespace {

// The facts both kinds of item share, so that the roles need no case per kind. Name and code are
// references into the item, so a value of this type must not outlive the item it was made from.
struct ItemFacts {
    const QString& name;
    const QString& code;
    bool isProduct;
    double priceBuy;
    double cardPrice;
    double stock;
    std::optional<UnitType> unit;
    bool low;
    bool active;
    bool hasImages;
};

// The values are matched to the fields by position, so both lists must follow the order of the
// struct. A product has no unit; an ingredient repeats its purchase price as card price and is
// reported as active.
ItemFacts factsOf(const InventoryItemViewModel& item) {
    if (const auto* product = std::get_if<ProductViewModel>(&item))
        return {product->name,
                product->code,
                true,
                product->unitaryPriceBuy,
                product->unitaryPriceSell,
                double(product->stock),
                std::nullopt,
                product->isStockMin(),
                product->active,
                product->hasImages()};
    const auto& ingredient = std::get<IngredientViewModel>(item);
    return {ingredient.name,
            ingredient.code,
            false,
            ingredient.unitaryPriceBuy,
            ingredient.unitaryPriceBuy,
            ingredient.stock,
            ingredient.unit,
            ingredient.isStockMin(),
            true,
            ingredient.hasImages()};
}

// An absent picture list and an empty one both give an empty URL.
QUrl firstImageSource(const InventoryItemViewModel& item) {
    const auto images = std::visit([](const auto& held) { return held.images; }, item);
    return images && !images->isEmpty() ? MemoryImages::sourceFor(images->first().bytes) : QUrl();
}

} // namespace

InventoryItemListModel::InventoryItemListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int InventoryItemListModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant InventoryItemListModel::data(const QModelIndex& index, int role) const {
    // itemAt() does no bounds check, so invalid indexes, including those with a parent, must be
    // stopped here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return itemData(itemAt(index.row()), role);
}

QVariant InventoryItemListModel::itemData(const InventoryItemViewModel& item, int role) {
    const auto facts = factsOf(item);
    const auto& texts = currentL10n();
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return facts.name;
    case CodeRole:
        return facts.code;
    case IsProductRole:
        return facts.isProduct;
    case PriceTextRole:
        return texts.sPrecioUnitario() + texts.commonAmount(CurrencyFormatter::formatPrice(facts.priceBuy));
    case PriceRole:
        return facts.priceBuy;
    case StockTextRole:
        return texts.sArg03(stockLabel(texts, facts.stock, facts.unit));
    case LowStockRole:
        return facts.low;
    case StockChipRole:
        return stockChipText(texts, facts.stock, facts.low);
    case CardPriceRole:
        return facts.cardPrice;
    case ActiveRole:
        return facts.active;
    case HasImagesRole:
        return facts.hasImages;
    case ImageSourceRole:
        return firstImageSource(item);
    default:
        return {};
    }
}

QHash<int, QByteArray> InventoryItemListModel::roleNames() const {
    return itemRoleNames();
}

// These names are what QML delegates bind to. A new role needs an entry here and a case in
// itemData().
QHash<int, QByteArray> InventoryItemListModel::itemRoleNames() {
    return {{Qt::DisplayRole, "display"},    {NameRole, "name"},           {CodeRole, "code"},
            {IsProductRole, "isProduct"},    {PriceTextRole, "priceText"}, {PriceRole, "price"},
            {StockTextRole, "stockText"},    {LowStockRole, "lowStock"},   {StockChipRole, "stockChip"},
            {CardPriceRole, "cardPrice"},    {ActiveRole, "active"},       {HasImagesRole, "hasImages"},
            {ImageSourceRole, "imageSource"}};
}

void InventoryItemListModel::setItems(std::vector<InventoryItemViewModel> items) {
    m_items = std::move(items);
    refilter();
}

void InventoryItemListModel::refilter() {
    beginResetModel();
    // Indexes are stored instead of copies of the items. With items Milk, Bread and Almond milk
    // and the query "milk", this holds 0 and 2, so row 1 shows Almond milk.
    m_shown.clear();
    for (int i = 0; i < int(m_items.size()); ++i)
        if (TextNormalizer::fuzzyContains(factsOf(m_items[std::size_t(i)]).name, m_query))
            m_shown.push_back(i);
    endResetModel();
    emit countChanged();
}

// The row counts the filtered items, not the full list, and must be below rowCount(). The
// reference lasts until the items are replaced.
const InventoryItemViewModel& InventoryItemListModel::itemAt(int row) const {
    return m_items[std::size_t(m_shown[std::size_t(row)])];
}

void InventoryItemListModel::setQuery(const QString& query) {
    if (m_query == query)
        return;
    // The query is stored before refilter(), which reads it. Listeners hear queryChanged once the
    // rows already fit the new text.
    m_query = query;
    refilter();
    emit queryChanged();
}

void InventoryItemListModel::choose(int row) {
    // A row outside the filtered list is ignored, which also covers an empty list.
    if (row >= 0 && row < rowCount())
        emit chosen(row, factsOf(itemAt(row)).name);
}

} // namespace brixo
