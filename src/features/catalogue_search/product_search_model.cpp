/*
 * Searches products by text, category and active state, and reads their pictures when a row asks
 * for them. listen() has each list converted off this thread, noting a version (update time and
 * stored picture size) per product; picturesArrived() then puts pictures already read into the new
 * items. rowData() compares the listed version in m_versions with the one in m_pictures and, where
 * they differ, starts a read that ends in picturesRead(), which stores the result and updates the
 * row.
 */
#include "features/catalogue_search/product_search_model.h"

#include "core/components/inventory_item_list_model.h"
#include "core/components/memory_images.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/converters/images_list_converter.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/product_repository.h"

#include <QPointer>

namespace brixo {

ProductSearchModel::ProductSearchModel(QObject* parent)
    : CatalogueItemsModel(parent) {}

void ProductSearchModel::setShowInactive(bool showInactive) {
    if (showInactive == m_showInactive)
        return;
    m_showInactive = showInactive;
    // Comes after the assignment, because filter() copies the member into the closure it returns.
    refilter();
    emit showInactiveChanged();
}

void ProductSearchModel::select(const ProductCategorySelection& selection) {
    // Equality covers kind and id, so choosing the current entry again neither filters nor
    // signals.
    if (selection == m_selection)
        return;
    m_selection = selection;
    refilter();
    emit selectionChanged();
}

bool ProductSearchModel::togglePanel() {
    m_panelCollapsed = !m_panelCollapsed;
    emit panelCollapsedChanged();
    return m_panelCollapsed;
}

const ProductViewModel& ProductSearchModel::productAt(int row) const {
    return std::get<ProductViewModel>(itemAt(row));
}

WatchHandle ProductSearchModel::listen(RepositoryProviders& repositories) {
    const auto onProducts = [this](std::vector<ProductWithIngredients> products) {
        // Shared by both closures: the conversion fills it on a pool thread, and the arrival step
        // empties it on this one once the conversion is done.
        auto versions = std::make_shared<QHash<QString, PicturesVersion>>();
        Convert convert = [products = std::move(products), versions] { return itemsOf(products, *versions); };
        Arrived arrived = [this, versions](Items& items, const QHash<QString, int>& index) {
            picturesArrived(items, index, std::move(*versions));
        };
        setItems(std::move(convert), std::move(arrived));
    };
    const auto onError = [this](std::exception_ptr error) {
        setFailed(friendlyErrorMessage(currentL10n(), error));
    };
    return repositories.productRepository()->watchProducts().listen(onProducts, this, onError);
}

CatalogueItemsModel::Items ProductSearchModel::itemsOf(const std::vector<ProductWithIngredients>& products,
                                                       QHash<QString, PicturesVersion>& versions) {
    // An empty list is stored too; it is no picture to read.
    static const qint64 emptySize = ImagesListConverter::toSql({}).size();
    Items items;
    items.reserve(products.size());
    versions.reserve(qsizetype(products.size()));
    for (const auto& entry : products) {
        QList<ProductIngredientsModel> recipe;
        recipe.reserve(qsizetype(entry.ingredients.size()));
        for (const auto& [ingredient, quantity] : entry.ingredients)
            recipe.append(ProductIngredientsModel::fromProductIngredient(ingredient, quantity));
        ProductViewModel product = ProductViewModel::fromProduct(entry.product, std::move(recipe));
        // A size of 0 stands for no pictures in the rest of the class. If an empty list took 2
        // bytes, a stored size of 2 would become 0 and one of 500 would stay 500.
        versions.insert(product.id,
                        {entry.product.updatedAt, entry.imagesSize > emptySize ? entry.imagesSize : 0});
        items.emplace_back(std::move(product));
    }
    return items;
}

void ProductSearchModel::picturesArrived(Items& items, const QHash<QString, int>& index,
                                         QHash<QString, PicturesVersion> versions) {
    // Forgets products that left the list or lost their pictures. A read still running for one of
    // them then finds no entry in picturesRead() and its result is dropped.
    m_pictures.removeIf([&versions](QHash<QString, Pictures>::iterator entry) {
        const auto listed = versions.constFind(entry.key());
        return listed == versions.cend() || listed->storedSize == 0;
    });
    // Pictures read for the version now listed stay with the product.
    for (auto read = m_pictures.cbegin(); read != m_pictures.cend(); ++read) {
        // An entry of an older version is not put into the item, but it stays in m_pictures so
        // that rowData() can show it until the new read ends.
        const auto at = index.constFind(read.key());
        if (at != index.cend() && read->version == versions.value(read.key()))
            std::get<ProductViewModel>(items[std::size_t(*at)]).images = read->images;
    }
    // Moved last because the loop above still compares against it.
    m_versions = std::move(versions);
}

QVariant ProductSearchModel::rowData(const InventoryItemViewModel& item, int role) const {
    if (role != InventoryItemListModel::HasImagesRole && role != InventoryItemListModel::ImageSourceRole)
        return CatalogueItemsModel::rowData(item, role);
    const QString& id = std::get<ProductViewModel>(item).id;
    const PicturesVersion version = m_versions.value(id);
    // Answered from the listed size, so asking whether there are pictures starts no read.
    if (role == InventoryItemListModel::HasImagesRole)
        return version.storedSize > 0;
    if (version.storedSize == 0)
        return QUrl();
    // Until the read ends, the row shows the pictures read before.
    const auto read = m_pictures.constFind(id);
    // Copied out before readPictures(), whose insert into m_pictures may invalidate the iterator.
    const QUrl shown = read == m_pictures.cend() ? QUrl() : read->firstSource;
    // Reads when nothing is held, or when neither the version held nor the one being read is the
    // listed one. If v1 is held and v2 gets listed, the first request starts a read and later ones
    // find v2 in `reading` and start none.
    if (read == m_pictures.cend() || (read->version != version && read->reading != version))
        readPictures(id, version);
    return shown;
}

void ProductSearchModel::readPictures(const QString& productId, const PicturesVersion& version) const {
    // Marked now and not when the queued read starts, so that repeated requests in between do not
    // queue it again.
    m_pictures[productId].reading = version;
    // Reads of the pictures change the held items; data() only asks for them. The read starts once the
    // view's binding that asked has ended: a read answered at once would change the row inside that binding.
    auto* self = const_cast<ProductSearchModel*>(this);
    const auto start = [self, productId, version] { spawn(self->runPicturesRead(productId, version)); };
    // With the model as context object, Qt drops the queued call if the model is destroyed first.
    QMetaObject::invokeMethod(self, start, Qt::QueuedConnection);
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first suspension.
QCoro::Task<> ProductSearchModel::runPicturesRead(QString productId, PicturesVersion version) {
    // The model may be destroyed while the read is suspended, so members are not used after it
    // without checking this pointer.
    QPointer<ProductSearchModel> self(this);
    std::optional<QList<QByteArray>> stored;
    try {
        if (!repositories())
            co_return;
        const std::shared_ptr<ProductRepository> products = repositories()->productRepository();
        const std::optional<Product> row = co_await products->getById(productId);
        // `stored` stays empty when the row is gone or the read throws. A row without pictures
        // gives an empty list instead, which counts as a finished read.
        if (row)
            stored = row->images.value_or(QList<QByteArray>());
    } catch (...) {
        AppLogger::debug(QStringLiteral("Pictures of product ") + productId + QStringLiteral(" not read: ") +
                         friendlyErrorMessage(currentL10n(), std::current_exception()));
    }
    if (self)
        self->picturesRead(productId, version, stored);
}

void ProductSearchModel::picturesRead(const QString& productId, const PicturesVersion& version,
                                      const std::optional<QList<QByteArray>>& stored) {
    const auto entry = m_pictures.find(productId);
    if (entry == m_pictures.end())
        return;
    // If a newer version was asked for meanwhile, its mark stays, so that read is not started
    // twice.
    if (entry->reading == version)
        entry->reading.reset();
    // After a failed read the earlier pictures and their version stay, and with the mark cleared
    // the next request for the row tries again.
    if (!stored)
        return;
    // The row read is at least as new as the version asked for: a later change brings a newer version.
    entry->version = version;
    entry->images = PlatformImage::fromBytesList(*stored);
    entry->firstSource = stored->isEmpty() ? QUrl() : MemoryImages::sourceFor(stored->first());
    // Another list may have arrived during the read. The item then keeps its own images, but its
    // row is still told to refresh: it shows the pictures just read, and rowData() sees that the
    // listed version differs.
    const bool current = m_versions.value(productId) == version;
    const std::optional<QList<PlatformImage>> images = entry->images;
    updateItem(productId,
               [current, &images](InventoryItemViewModel& item) {
                   if (current)
                       std::get<ProductViewModel>(item).images = images;
               },
               {InventoryItemListModel::HasImagesRole, InventoryItemListModel::ImageSourceRole});
}

CatalogueItemsModel::Filter ProductSearchModel::filter(const QString& normalizedQuery) const {
    // Captures copies of the filter state, since the closure may run on a pool thread while the
    // members change here.
    return [showInactive = m_showInactive, selection = m_selection,
            normalizedQuery](const InventoryItemViewModel& item, const SearchTexts& texts) {
        const auto& product = std::get<ProductViewModel>(item);
        if (!showInactive && !product.active)
            return false;
        if (!selection.keeps(product.categoryId))
            return false;
        // The query may match the name or the code; an empty one keeps whatever passed the two
        // tests above.
        return normalizedQuery.isEmpty() || texts.name.contains(normalizedQuery) ||
               texts.code.contains(normalizedQuery);
    };
}

CatalogueItemsModel::ExportSpec
ProductSearchModel::exportSpec(const std::vector<const InventoryItemViewModel*>& shown) const {
    const auto& texts = currentL10n();
    ExportSpec spec{QStringLiteral("productos"),
                    texts.sProductos(),
                    {texts.sId(), texts.sNombre2(), texts.productCodeLabel(), texts.sPrecioCompra(),
                     texts.sPrecioVenta(), texts.sStock(), texts.sStockMin(), texts.productDescriptionLabel(),
                     texts.sActivo()},
                    {}};
    // Each row must list its nine values in the order of the headers above, as nothing else ties a
    // value to its column here.
    for (const auto* item : shown) {
        const auto& product = std::get<ProductViewModel>(*item);
        // The yes/no words are the same in every language.
        spec.rows.push_back({product.id, product.name, product.code, product.unitaryPriceBuy,
                             product.unitaryPriceSell, product.stock, product.stockMin,
                             product.description.value_or(QString()),
                             product.active ? QStringLiteral("Sí") : QStringLiteral("No")});
    }
    return spec;
}

} // namespace brixo
