#include "core/list_filters/stock_item_names.h"

#include "data/providers/repository_providers.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"

namespace brixo {
namespace {
QHash<QString, StockItemName> byId(const std::vector<StockItemName>& names) {
    QHash<QString, StockItemName> index;
    index.reserve(qsizetype(names.size()));
    for (const StockItemName& name : names)
        index.insert(name.id, name);
    return index;
}
} // namespace

const StockItemName* StockItemNames::find(StockEntityType type, const QString& id) const {
    const auto& index = type == StockEntityType::product ? products : ingredients;
    const auto found = index.constFind(id);
    return found == index.cend() ? nullptr : &*found;
}

std::shared_ptr<const StockItemNames> StockItemNameIndex::of(const StockItemNameLists& lists) {
    if (m_names && lists == m_lists)
        return m_names;
    m_lists = lists;
    m_names = std::make_shared<const StockItemNames>(
        StockItemNames{.products = byId(lists.products), .ingredients = byId(lists.ingredients)});
    return m_names;
}

QCoro::Task<StockItemNameLists> readStockItemNames(RepositoryProviders* repositories) {
    // A list whose scope closed may still get the delivery that was on its way: it names nothing.
    if (!repositories)
        co_return StockItemNameLists{};
    // Locals of the frame, not parameters: GCC 12 may destroy a coroutine's by-value parameter twice.
    const std::shared_ptr<ProductRepository> products = repositories->productRepository();
    const std::shared_ptr<IngredientRepository> ingredients = repositories->ingredientRepository();
    // Both reads are asked for before either is awaited: the database may be gone by the time the first
    // answers (its owner closed), and nothing may reach it after a resumption.
    auto ingredientNames = ingredients->getNames();
    auto productNames = products->getNames();
    StockItemNameLists names;
    names.ingredients = co_await std::move(ingredientNames);
    names.products = co_await std::move(productNames);
    co_return names;
}

} // namespace brixo
