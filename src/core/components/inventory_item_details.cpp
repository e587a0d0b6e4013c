/*
 * Derives the texts, prices, pictures and recipe rows of a details view from one stored item,
 * which is either a product or an ingredient. The getters compute their result from the item and
 * the area list when they are read, and both setters emit the one changed signal that the
 * properties share. Item and areas may therefore arrive in either order. Values that just a
 * product has fall back to a neutral result for an ingredient.
 */
#include "core/components/inventory_item_details.h"

#include "core/components/memory_images.h"
#include "core/l10n/l10n_format.h"

#include <cmath>
#include <limits>

namespace brixo {
namespace {

// Null for an ingredient. The pointer refers into the variant, so it must not be kept across
// setItem().
const ProductViewModel* productOf(const InventoryItemViewModel& item) {
    return std::get_if<ProductViewModel>(&item);
}

// Reads a member that both kinds have. std::visit needs the same result type for either
// alternative, so this suits name or images but not stock, which is qint64 in a product and double
// in an ingredient.
template <typename Read> auto field(const InventoryItemViewModel& item, Read read) {
    return std::visit([&](const auto& held) { return read(held); }, item);
}

} // namespace

InventoryItemDetails::InventoryItemDetails(QObject* parent)
    : QObject(parent) {}

void InventoryItemDetails::setItem(InventoryItemViewModel item) {
    m_item = std::move(item);
    emit changed();
}

void InventoryItemDetails::setAreas(std::vector<std::pair<QString, QString>> areas) {
    m_areas = std::move(areas);
    emit changed();
}

bool InventoryItemDetails::isProduct() const {
    return productOf(m_item) != nullptr;
}

QString InventoryItemDetails::name() const {
    return field(m_item, [](const auto& item) { return item.name; });
}

QString InventoryItemDetails::code() const {
    return field(m_item, [](const auto& item) { return item.code; });
}

QString InventoryItemDetails::areaName() const {
    const auto* product = productOf(m_item);
    // The first area with a matching id wins. A missing area, an ingredient or a list not yet set
    // falls through to the dash.
    if (product && product->areaId)
        for (const auto& [id, areaName] : m_areas)
            if (id == *product->areaId)
                return areaName;
    return QStringLiteral("-");
}

QString InventoryItemDetails::description() const {
    return field(m_item, [](const auto& item) { return item.description.value_or(QStringLiteral("-")); });
}

bool InventoryItemDetails::costIsProduction() const {
    const auto* product = productOf(m_item);
    // A recipe that was not loaded counts like an empty one here, so the price is then not marked
    // as production cost.
    return product && product->ingredients && !product->ingredients->isEmpty();
}

double InventoryItemDetails::buyPrice() const {
    return field(m_item, [](const auto& item) { return item.unitaryPriceBuy; });
}

double InventoryItemDetails::sellPrice() const {
    const auto* product = productOf(m_item);
    return product ? product->unitaryPriceSell : std::numeric_limits<double>::quiet_NaN();
}

QString InventoryItemDetails::stockText() const {
    if (const auto* product = productOf(m_item))
        return QString::number(product->stock);
    // std::get cannot meet a product here because that case has already returned. Ingredient stock
    // may be fractional and goes through formatReal(), while product stock is a whole number.
    return formatReal(std::get<IngredientViewModel>(m_item).stock);
}

QString InventoryItemDetails::minStockText() const {
    if (const auto* product = productOf(m_item))
        return QString::number(product->stockMin);
    return formatReal(std::get<IngredientViewModel>(m_item).stockMin);
}

bool InventoryItemDetails::active() const {
    const auto* product = productOf(m_item);
    // An ingredient has no active flag and counts as active.
    return !product || product->active;
}

QVariantList InventoryItemDetails::imageSources() const {
    QVariantList sources;
    // The lambda returns the optional list by value; the implicitly shared QList makes that cheap.
    const auto images = field(m_item, [](const auto& item) { return item.images; });
    if (images)
        for (const PlatformImage& image : *images)
            sources.append(MemoryImages::sourceFor(image.bytes));
    return sources;
}

QVariantList InventoryItemDetails::recipeRows() const {
    QVariantList rows;
    const auto* product = productOf(m_item);
    // No rows for an ingredient or for a product loaded without its recipe.
    if (!product || !product->ingredients)
        return rows;
    for (const ProductIngredientsModel& line : *product->ingredients)
        rows.append(QVariantMap{
            {QStringLiteral("name"), line.ingredient.name},
            {QStringLiteral("quantity"),
             formatReal(line.quantity) + QLatin1Char(' ') + toName(line.ingredient.unit)},
        });
    return rows;
}

} // namespace brixo
