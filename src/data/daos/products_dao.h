#pragma once

#include "data/daos/dao_support.h"
#include "data/daos/stock_item_name.h"
#include "data/records/ingredient.h"
#include "data/records/product.h"
#include "data/records/product_ingredient.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brixo {

// A product of the catalogue list with its recipe: each ingredient with the amount one unit of the product
// consumes. The list leaves every picture out (decoding them was most of its read): `product.images` and
// the ingredients' are absent, and `imagesSize` is the stored size of the product's pictures, 0 without
// any, so that a screen can tell when to read them again by id.
struct ProductWithIngredients {
    Product product;
    std::vector<std::pair<Ingredient, double>> ingredients;
    qint64 imagesSize = 0;
};

// Products, their recipes, and the stock guard: a take is checked and made by one UPDATE, so stock never
// falls below zero. Runs on the database worker.
class ProductsDao {
public:
    QString createProduct(Connection& connection, const ProductsCompanion& companion) const;
    bool updateProduct(Connection& connection, const ProductsCompanion& companion) const;
    int deleteProduct(Connection& connection, const QString& id) const;
    [[nodiscard]] std::optional<Product> getProductById(Connection& connection, const QString& id) const;
    [[nodiscard]] std::optional<Product> getProductByCode(Connection& connection, const QString& code) const;
    // Newest first.
    [[nodiscard]] std::vector<Product> getAllProducts(Connection& connection) const;
    // Every product's id and name, pictures left out.
    [[nodiscard]] std::vector<StockItemName> getProductNames(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<Product>> watchAllProducts() const;
    [[nodiscard]] std::vector<Product> filterByName(Connection& connection, const QString& query) const;
    // Every product, active or not, newest first, with its recipe (empty without one), pictures left out.
    [[nodiscard]] std::vector<ProductWithIngredients>
    getProductsWithIngredients(Connection& connection) const;
    [[nodiscard]] WatchQuery<std::vector<ProductWithIngredients>> watchProducts() const;
    // The list's SQL: the open maintenance's idx_products_listed lets it be read without the pictures.
    [[nodiscard]] static const QString& productListQuery();

    [[nodiscard]] std::vector<ProductIngredient> getIngredientsForProduct(Connection& connection,
                                                                          const QString& productId) const;
    qint64 addIngredientToProduct(Connection& connection, const QString& productId,
                                  const QString& ingredientId, double quantity) const;
    int removeIngredientFromProduct(Connection& connection, const QString& productId,
                                    const QString& ingredientId) const;
    int updateIngredientQuantity(Connection& connection, const QString& productId,
                                 const QString& ingredientId, double quantity) const;

    // Takes the quantity from the product and its recipe, all or nothing; false (nothing changed) when
    // any of them is short or the product is unknown. A quantity below 1 is refused (PlainError).
    [[nodiscard]] bool reserveStock(Connection& connection, const QString& productId, qint64 quantity) const;
    // Gives the quantity back to the product and its current recipe, unguarded.
    void restoreStock(Connection& connection, const QString& productId, qint64 quantity) const;
    // Guarded take from the product alone.
    [[nodiscard]] bool deductStock(Connection& connection, const QString& productId, qint64 quantity) const;
    // Guarded signed change of the product alone.
    [[nodiscard]] bool applyStockDelta(Connection& connection, const QString& productId, qint64 delta) const;
    [[nodiscard]] bool isStockNonNegative(Connection& connection, const QString& productId) const;
    // One statement for a whole cart: every product named is stored with its stock not below zero, and
    // every ingredient of their recipes is stored and not below zero (within the ingredients' tolerance).
    // A product that is gone counts as short, as isStockNonNegative has it.
    [[nodiscard]] bool areStocksNonNegative(Connection& connection, const QStringList& productIds) const;
    // Why the product may not be deleted (in a cart, in a comanda), in the current language; none when free.
    [[nodiscard]] std::optional<QString> getProductInUseReason(Connection& connection,
                                                               const QString& productId) const;
};

// The whole-unit delta a real stock amount makes on a product: rounded, halves away from zero.
[[nodiscard]] qint64 productStockDelta(double amount);

// Refuses a take or give-back of zero or less before any statement runs (PlainError).
void requirePositiveQuantity(double quantity);

} // namespace brixo
