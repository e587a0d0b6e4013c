/*
 * Loads one purchase with its item names and offers them to the dialog as ready-made texts and
 * rows. load() clears the old state, announces it and starts read(), a coroutine that fetches the
 * purchase, then the names, and publishes both together or an error text. A generation number ties
 * each read to the load that started it, so only the latest one may write its result. The getters
 * derive their values from the stored purchase at each call and give empty or zero values without
 * one.
 */
#include "features/purchases/purchase_detail_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/list_filters/row_actions.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/purchase_repository.h"
#include "features/purchases/purchase_lines.h"
#include "features/purchases/purchase_services.h"

namespace brixo {

QCoro::Task<QHash<QString, QString>> readStockItemNameMap(RepositoryProviders& repositories, QPointer<QObject> reader) {
    // Both repositories are taken before the first wait, so `repositories` is not touched after
    // it, when its owner may be gone.
    const std::shared_ptr<IngredientRepository> ingredients = repositories.ingredientRepository();
    const std::shared_ptr<ProductRepository> products = repositories.productRepository();
    QCoro::Task<std::vector<StockItemName>> readingIngredients = ingredients->getNames();
    const std::vector<StockItemName> ingredientNames = co_await std::move(readingIngredients);
    if (!reader)
        co_return {};
    QCoro::Task<std::vector<StockItemName>> readingProducts = products->getNames();
    const std::vector<StockItemName> productNames = co_await std::move(readingProducts);
    QHash<QString, QString> names;
    // Products go in last, so an id found in both lists would keep the product's name.
    for (const auto* list : {&ingredientNames, &productNames})
        for (const StockItemName& item : *list)
            names.insert(item.id, item.name);
    co_return names;
}

// Only stores the services and signals; nothing is read until load() is called.
void PurchaseDetailModel::setServices(PurchaseServices* services) {
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
}

void PurchaseDetailModel::load(const QString& id) {
    m_data.reset();
    m_names.clear();
    m_errorText.clear();
    m_loading = m_services != nullptr;
    // The role is kept from this moment; canChange() also requires a loaded purchase, so it stays
    // false during the read.
    m_canChange = m_services && canChangeListRows(m_services->auth().userNow());
    emit changed();
    if (m_services)
        spawn(read(this, ++m_generation, id));
}

// Static, with a guarded pointer and its own copy of the id, because the model may be destroyed
// while the coroutine waits. load() has checked that the services exist before calling it.
QCoro::Task<> PurchaseDetailModel::read(QPointer<PurchaseDetailModel> self, int generation, QString id) {
    RepositoryProviders& repositories = self->m_services->repositories();
    std::optional<PurchaseWithItems> data;
    QHash<QString, QString> names;
    QString failure;
    try {
        QCoro::Task<std::optional<PurchaseWithItems>> reading =
            repositories.purchaseRepository()->getPurchaseWithItems(id);
        data = co_await std::move(reading);
        // A dialog gone meanwhile may have taken its database with it.
        if (!self)
            co_return;
        // A missing purchase is reported as a failure text, and the names are then not read.
        if (!data)
            failure = currentL10n().sCompraNoEncontrada();
        else
            names = co_await readStockItemNameMap(repositories, self.data());
    } catch (...) {
        // An error while reading the names also drops the purchase already read, so it is never
        // shown without them.
        data.reset();
        failure = brixo::errorText(std::current_exception());
    }
    // If a second load starts while the first still reads, the first returns with generation 1
    // against a current 2, and its result is discarded.
    if (!self || generation != self->m_generation)
        co_return;
    self->m_loading = false;
    self->m_errorText = failure;
    if (failure.isEmpty()) {
        self->m_data = std::move(data);
        self->m_names = std::move(names);
    }
    emit self->changed();
}

QString PurchaseDetailModel::purchaseId() const {
    return m_data ? m_data->purchase.id : QString();
}

QString PurchaseDetailModel::createdAtText() const {
    return m_data ? m_data->purchase.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QString PurchaseDetailModel::notes() const {
    return m_data ? m_data->purchase.notes.value_or(QString()) : QString();
}

QString PurchaseDetailModel::itemsTitle() const {
    // Shows a count of 0 while loading or after a failure.
    return currentL10n().sItemsArg0(QVariant::fromValue<qint64>(m_data ? qint64(m_data->items.size()) : 0));
}

// Builds the rows anew at each call, resolving the names through the map stored with the purchase.
QVariantList PurchaseDetailModel::lines() const {
    QVariantList lines;
    if (!m_data)
        return lines;
    for (const PurchaseItem& item : m_data->items)
        lines.append(QVariantMap{{QStringLiteral("name"), purchaseLineName(item.ingredientId, item.productId, m_names)},
                                 {QStringLiteral("quantityText"), purchaseLineQuantityText(item.quantity)},
                                 {QStringLiteral("unitPrice"), item.unitaryPriceBuy},
                                 {QStringLiteral("total"), item.total}});
    return lines;
}

double PurchaseDetailModel::total() const {
    return m_data ? m_data->purchase.total : 0.0;
}

} // namespace brixo
