#pragma once

#include "features/dashboard/dashboard_records.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <optional>

namespace brixo {

class RepositoryProviders;

// The pictures of the products the dashboard shows, read by id: the product list leaves them out. A
// product's pictures are read once, and again when their stored size changes.
class ProductPictures : public QObject {
    Q_OBJECT

public:
    explicit ProductPictures(RepositoryProviders& repositories, QObject* parent = nullptr);

    // The pictures last read for the product; a read starts when none was made for this stored size.
    // Nothing for a product without pictures column (size 0) and until a first read ends.
    [[nodiscard]] std::optional<ImageList> lookup(const QString& productId, qint64 storedSize);
    // Another operation mode: other products.
    void clear();

signals:
    // A read ended: the lists that show pictures build again.
    void arrived();

private:
    struct Entry {
        qint64 storedSize = 0;
        std::optional<ImageList> images;
    };

    QCoro::Task<> read(QString productId, qint64 storedSize);

    RepositoryProviders& m_repositories;
    QHash<QString, Entry> m_entries;
};

} // namespace brixo
