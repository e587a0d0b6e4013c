/*
 * Caches product pictures by id and fetches missing ones in the background. A lookup answers at
 * once from the cache and may start a read, which fills the entry later and signals the lists to
 * ask again.
 */
#include "features/dashboard/product_pictures.h"

#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "data/converters/images_list_converter.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/product_repository.h"

#include <QPointer>

namespace brixo {

ProductPictures::ProductPictures(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {}

std::optional<ImageList> ProductPictures::lookup(const QString& productId, qint64 storedSize) {
    // An empty list is stored too; it is no picture to read.
    static const qint64 emptySize = ImagesListConverter::toSql({}).size();
    if (storedSize <= 0)
        return std::nullopt;
    if (storedSize <= emptySize)
        return ImageList{};
    const auto known = m_entries.constFind(productId);
    if (known != m_entries.cend() && known->storedSize == storedSize)
        return known->images;
    // Copied before the insert, which can invalidate the iterator. Old pictures stay visible while
    // the new ones are read.
    std::optional<ImageList> shown = known == m_entries.cend() ? std::nullopt : known->images;
    // Entered before the read starts: the read needs the entry, and further lookups of this size
    // then start no second read.
    m_entries.insert(productId, {storedSize, shown});
    spawn(read(productId, storedSize));
    return shown;
}

void ProductPictures::clear() {
    m_entries.clear();
}

QCoro::Task<> ProductPictures::read(QString productId, qint64 storedSize) {
    // The object can be destroyed during the wait, so no member is touched afterwards until this
    // is checked.
    QPointer<ProductPictures> self(this);
    std::optional<ImageList> images;
    try {
        const std::optional<Product> row = co_await m_repositories.productRepository()->getById(productId);
        if (row)
            images = row->images;
    } catch (...) {
        AppLogger::debug(QStringLiteral("Pictures of product ") + productId +
                         QStringLiteral(" not read: ") + errorText(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    // If size 500 was being read when 800 was looked up, the result for 500 is dropped here.
    const auto entry = m_entries.find(productId);
    if (entry == m_entries.end() || entry->storedSize != storedSize)
        co_return;
    entry->images = std::move(images);
    // Queued: a read whose result was ready at once ends inside the list's own build, which would miss it.
    QMetaObject::invokeMethod(this, &ProductPictures::arrived, Qt::QueuedConnection);
}

} // namespace brixo
