/*
 * Keeps live lists of products and ingredients in one common shape of id, name and unit text.
 * Nothing is watched until loading, error or items is first asked for; from then on both lists
 * follow their repositories, and a change of repositories starts them again. Each emission or
 * failure updates its own list and then calls changed(), which tells listeners to read again.
 */
#include "features/mermas/stock_item_lists.h"

#include "core/components/inventory_texts.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"

namespace brixo {

StockItemLists::StockItemLists(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {
    connect(&m_repositories, &RepositoryProviders::repositoriesChanged, this, [this] {
        // Before the first use there is nothing to restart; the first question will start with the
        // repositories of that time.
        if (m_started)
            start();
    });
}

void StockItemLists::changed() {
    // Raised before the signal, so that a listener already sees the new number.
    ++m_revision;
    emit listsChanged();
}

void StockItemLists::start() {
    m_started = true;
    const auto failed = [this](List& list) {
        // The list is captured by reference, which holds because both lists are members of this
        // object. A failure also counts as loaded, so that loading() ends and the error can be
        // shown.
        return [this, &list](std::exception_ptr error) {
            list.error = friendlyErrorMessage(currentL10n(), error);
            list.loaded = true;
            changed();
        };
    };
    // The old watches are stopped first, so a former repository can't write into the lists any
    // more. The items stay until the next emission replaces them, while loading() already answers
    // true.
    for (List* list : {&m_products, &m_ingredients}) {
        list->watch.stop();
        list->loaded = false;
        list->error.clear();
    }
    try {
        m_products.watch = m_repositories.productRepository()->watchProducts().listen(
            [this](std::vector<ProductWithIngredients> products) {
                m_products.items.clear();
                for (const ProductWithIngredients& p : products)
                    m_products.items.push_back({p.product.id, p.product.name, QStringLiteral("u")});
                m_products.loaded = true;
                m_products.error.clear();
                changed();
            },
            this, failed(m_products));
        m_ingredients.watch = m_repositories.ingredientRepository()->watchAll().listen(
            [this](std::vector<Ingredient> ingredients) {
                m_ingredients.items.clear();
                for (const Ingredient& i : ingredients)
                    m_ingredients.items.push_back({i.id, i.name, unitAbbreviation(i.unit)});
                m_ingredients.loaded = true;
                m_ingredients.error.clear();
                changed();
            },
            this, failed(m_ingredients));
    } catch (...) {
        // A throw while either watch is being set up marks both lists as failed, since it isn't
        // known here which one it came from.
        failed(m_products)(std::current_exception());
        failed(m_ingredients)(std::current_exception());
    }
}

StockItemLists::List& StockItemLists::listOf(const QString& kind) {
    // The first question about either kind starts both watches.
    if (!m_started)
        start();
    // Any kind other than "ingredient" gets the products.
    return kind == u"ingredient" ? m_ingredients : m_products;
}

bool StockItemLists::loading(const QString& kind) {
    return !listOf(kind).loaded;
}

QString StockItemLists::error(const QString& kind) {
    return listOf(kind).error;
}

QVariantList StockItemLists::items(const QString& kind) {
    QVariantList items;
    for (const Item& item : listOf(kind).items)
        items.append(QVariantMap{{QStringLiteral("id"), item.id},
                                 {QStringLiteral("name"), item.name},
                                 {QStringLiteral("unitText"), item.unitText}});
    return items;
}

QVariantList StockItemLists::search(const QVariantList& items, const QString& text) {
    if (text.isEmpty())
        return items;
    const QString needle = text.toLower();
    QVariantList found;
    // Matches any part of the name regardless of case and keeps the given order: "TOM" becomes
    // "tom" and finds "Tomate".
    for (const QVariant& item : items)
        if (item.toMap().value(QStringLiteral("name")).toString().toLower().contains(needle))
            found.append(item);
    return found;
}

} // namespace brixo
