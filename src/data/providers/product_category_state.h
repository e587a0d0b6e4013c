#pragma once

#include "data/providers/stream_value.h"
#include "data/records/product_category.h"

#include <QObject>
#include <vector>

namespace brixo {

class RepositoryProviders;

// The product categories of the categories screen, the category navigator and the product form, following
// the data and the operation mode.
class ProductCategoryState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY categoriesChanged)
    Q_PROPERTY(QString error READ error NOTIFY categoriesChanged)

public:
    explicit ProductCategoryState(RepositoryProviders& repositories, QObject* parent = nullptr);

    // The first reader starts the stream.
    [[nodiscard]] const std::vector<ProductCategory>& categories();
    [[nodiscard]] bool loaded() const { return m_categories.loaded; }
    [[nodiscard]] QString error() const { return m_categories.error; }

signals:
    void categoriesChanged();

private:
    void start();

    RepositoryProviders& m_repositories;
    StreamValue<std::vector<ProductCategory>> m_categories;
    bool m_started = false;
};

} // namespace brixo
