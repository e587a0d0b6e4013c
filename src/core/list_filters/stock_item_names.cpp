/*
 * Turns the product and ingredient name lists into lookups by id. The lists come from
 * readStockItemNames, StockItemNameIndex::of indexes them or reuses its last index, and find
 * answers from the hash of the asked type.
 */
#include "core/list_filters/stock_item_names.h"

#include "data/providers/repository_providers.h"

namespace brixo {
namespace {
QHash<QString, StockItemName> byId(const std::vector<StockItemName>& names) {
    QHash<QString, StockItemName> index;
    index.reserve(qsizetype(names.size()));
    // Should an id occur twice, the later name replaces the earlier.
    for (const StockItemName& name : names)
        index.insert(name.id, name);
    return index;
}
} // namespace

const StockItemName* StockItemNames::find(StockEntityType type, const QString& id) const {
    const auto& index = type == StockEntityType::product ? products : ingredients;
    const auto found = index.constFind(id);
    // The pointer leads into the hash, so it is good only while this StockItemNames lives.
    return found == index.cend() ? nullptr : &*found;
}

std::shared_ptr<const StockItemNames> StockItemNameIndex::of(const StockItemNameLists& lists) {
    // Without the m_names test, a first call with empty lists would equal the default m_lists and
    // return null.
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
    QCoro::Task<StockItemNameLists> reading = repositories->stockItemNames();
    co_return co_await std::move(reading);
}

} // namespace brixo
