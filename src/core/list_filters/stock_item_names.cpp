#include "core/list_filters/stock_item_names.h"

#include "data/providers/repository_providers.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"

namespace brixo {
namespace {
QHash<QString, StockItemName> byId(std::vector<StockItemName> names) {
    QHash<QString, StockItemName> index;
    index.reserve(qsizetype(names.size()));
    for (StockItemName& name : names) {
        const QString id = name.id;
        index.insert(id, std::move(name));
    }
    return index;
}
} // namespace

const StockItemName* StockItemNames::find(StockEntityType type, const QString& id) const {
    const auto& index = type == StockEntityType::product ? products : ingredients;
    const auto found = index.constFind(id);
    return found == index.cend() ? nullptr : &*found;
}

QCoro::Task<StockItemNames> readStockItemNames(RepositoryProviders* repositories) {
    // A list whose providers went before it (its screen is being torn down) has nothing left to name.
    if (!repositories)
        co_return StockItemNames{};
    // Locals of the frame, not parameters: GCC 12 may destroy a coroutine's by-value parameter twice.
    const std::shared_ptr<ProductRepository> products = repositories->productRepository();
    const std::shared_ptr<IngredientRepository> ingredients = repositories->ingredientRepository();
    // Both reads are asked for before either is awaited: the database may be gone by the time the first
    // answers (its owner closed), and nothing may reach it after a resumption.
    auto ingredientNames = ingredients->getNames();
    auto productNames = products->getNames();
    StockItemNames names;
    names.ingredients = byId(co_await std::move(ingredientNames));
    names.products = byId(co_await std::move(productNames));
    co_return names;
}

} // namespace brixo
