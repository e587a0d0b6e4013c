/*
 * Reads and writes product categories through the shared dao helpers, with the watch form running
 * the plain list read again. Deletion is the one operation that also changes another table,
 * products, and so it needs a transaction.
 */
#include "data/daos/product_categories_dao.h"

namespace brixo {

std::vector<ProductCategory> ProductCategoriesDao::getAllCategories(Connection& connection) const {
    return dao::selectRecords<ProductCategoriesTable>(
        connection, QStringLiteral("SELECT * FROM product_categories ORDER BY name ASC"));
}

WatchQuery<std::vector<ProductCategory>> ProductCategoriesDao::watchAllCategories() const {
    // The copy of the dao keeps the query independent of the object it was asked from.
    return [dao = *this](Connection& connection) { return dao.getAllCategories(connection); };
}

std::optional<ProductCategory> ProductCategoriesDao::getCategoryById(Connection& connection,
                                                                     const QString& id) const {
    return dao::recordById<ProductCategoriesTable>(connection, id);
}

QString ProductCategoriesDao::createCategory(Connection& connection,
                                             const ProductCategoriesCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

void ProductCategoriesDao::upsertCategory(Connection& connection,
                                          const ProductCategoriesCompanion& companion) const {
    dao::upsertById(connection, companion);
}

int ProductCategoriesDao::deleteCategory(Connection& connection, const QString& id) const {
    return connection.transaction([&] {
        // Runs before the delete so that no product is left pointing at a category that is gone.
        // If the delete then fails, the transaction restores the products' categories.
        connection.execute(QStringLiteral("UPDATE products SET category_id = NULL WHERE category_id = ?"),
                           {id});
        return dao::deleteById(connection, ProductCategoriesTable::info(), id);
    });
}

} // namespace brixo
