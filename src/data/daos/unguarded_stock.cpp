/*
 * Changes stock with a relative update inside SQL, so no earlier read can go stale in between.
 * Stock 3 with delta -5 becomes -2; an unknown id matches no row and changes nothing.
 */
#include "data/daos/unguarded_stock.h"

#include "data/daos/dao_support.h"

namespace brixo {

void addProductStock(Connection& connection, const QString& productId, qint64 delta) {
    connection.execute(QStringLiteral("UPDATE products SET stock = stock + ?, updated_at = ? WHERE id = ?"),
                       {delta, dao::nowSeconds(), productId});
}

void addIngredientStock(Connection& connection, const QString& ingredientId, double delta) {
    connection.execute(
        QStringLiteral("UPDATE ingredients SET stock = stock + ?, updated_at = ? WHERE id = ?"),
        {delta, dao::nowSeconds(), ingredientId});
}

} // namespace brixo
