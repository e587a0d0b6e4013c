#pragma once

#include "data/daos/dao_support.h"
#include "data/records/product_category.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// Product categories. Runs on the database worker.
class ProductCategoriesDao {
public:
    // By name.
    [[nodiscard]] std::vector<ProductCategory> getAllCategories(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<ProductCategory>> watchAllCategories() const;
    [[nodiscard]] std::optional<ProductCategory> getCategoryById(Connection& connection,
                                                                 const QString& id) const;
    QString createCategory(Connection& connection, const ProductCategoriesCompanion& companion) const;
    void upsertCategory(Connection& connection, const ProductCategoriesCompanion& companion) const;
    // In one transaction: its products lose the category (their updated_at untouched), then it goes.
    int deleteCategory(Connection& connection, const QString& id) const;
};

} // namespace brixo
