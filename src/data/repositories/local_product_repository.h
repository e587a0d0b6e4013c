#pragma once

#include "data/repositories/local_writer.h"
#include "data/repositories/product_repository.h"

namespace brixo {

// Products on this PC's database. Stock reservations and give-backs report the deltas they applied, for
// the product and each recipe ingredient, from the recipe read inside their own transaction.
class LocalProductRepository : public ProductRepository {
public:
    LocalProductRepository(AppDatabase& database, SyncInterceptor& interceptor);

    QCoro::Task<std::vector<Product>> getAll() override;
    QCoro::Task<std::optional<Product>> getById(QString id) override;
    WatchStream<std::vector<Product>> watchAll() override;
    WatchStream<std::vector<ProductWithIngredients>> watchProducts() override;
    // A product whose report fails does not remain.
    QCoro::Task<CommandResult> create(Product entity) override;
    // The stock stays as stored.
    QCoro::Task<CommandResult> update(Product entity) override;
    QCoro::Task<CommandResult> deleteById(QString id) override;
    QCoro::Task<std::vector<ProductIngredient>> getIngredientsForProduct(QString productId) override;
    QCoro::Task<> addIngredientToProduct(QString productId, QString ingredientId, double quantity) override;
    QCoro::Task<> removeIngredientFromProduct(QString productId, QString ingredientId) override;
    QCoro::Task<> updateIngredientQuantity(QString productId, QString ingredientId, double quantity) override;
    QCoro::Task<bool> isStockNonNegative(QString productId) override;
    QCoro::Task<bool> areStocksNonNegative(QStringList productIds) override;
    QCoro::Task<std::vector<StockItemName>> getNames() override;
    QCoro::Task<bool> reserveStock(QString productId, qint64 quantity) override;
    QCoro::Task<> restoreStock(QString productId, qint64 quantity) override;
    QCoro::Task<> applyStockDelta(QString productId, qint64 delta) override;

private:
    [[nodiscard]] const ProductsDao& dao() const { return m_writer.database().productsDao(); }
    // Writes one recipe line through change(Connection&) and reports the line as stored afterwards.
    template <class Change>
    QCoro::Task<> changeRecipeLine(QString productId, QString ingredientId, OperationType type,
                                   Change change);

    LocalWriter m_writer;
};

// The stock deltas of `delta` units of the product: the product's own, then quantity × delta for each of
// its recipe lines in the order they are read.
[[nodiscard]] std::vector<Operation> productStockDeltas(const ProductsDao& products, Connection& connection,
                                                        const QString& productId, qint64 delta);

} // namespace brixo
