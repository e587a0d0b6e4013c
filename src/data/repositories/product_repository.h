#pragma once

#include "data/daos/products_dao.h"
#include "data/records/product.h"
#include "data/records/product_ingredient.h"
#include "data/repositories/repository_bases.h"

namespace brixo {

// Products, their recipes and the stock the point of sale reserves. Edits leave the stock as stored: a
// form that changes the stock applies the difference through applyStockDelta, so a sale made while the
// form was open is not undone.
class ProductRepository : public ReadOnlyRepository<Product>,
                          public WatchableRepository<Product>,
                          public WriteRepository<Product> {
public:
    // Each product with its recipe ingredients and their quantities, every picture left out: getById reads
    // a product's pictures.
    [[nodiscard]] virtual WatchStream<std::vector<ProductWithIngredients>> watchProducts() = 0;
    [[nodiscard]] virtual QCoro::Task<std::vector<ProductIngredient>>
    getIngredientsForProduct(QString productId) = 0;
    [[nodiscard]] virtual QCoro::Task<> addIngredientToProduct(QString productId, QString ingredientId,
                                                               double quantity) = 0;
    [[nodiscard]] virtual QCoro::Task<> removeIngredientFromProduct(QString productId,
                                                                    QString ingredientId) = 0;
    [[nodiscard]] virtual QCoro::Task<> updateIngredientQuantity(QString productId, QString ingredientId,
                                                                 double quantity) = 0;
    [[nodiscard]] virtual QCoro::Task<bool> isStockNonNegative(QString productId) = 0;
    // Whether every product named and every ingredient of their recipes is not below zero, as
    // isStockNonNegative and the ingredients' own check answer them one by one.
    [[nodiscard]] virtual QCoro::Task<bool> areStocksNonNegative(QStringList productIds) = 0;
    // Every product's id and name, for the lists of stock documents; no pictures are read.
    [[nodiscard]] virtual QCoro::Task<std::vector<StockItemName>> getNames() = 0;
    // Takes the quantity from the product and quantity × recipe quantity from its ingredients, all or
    // nothing: false, with nothing changed, when any stock is short.
    [[nodiscard]] virtual QCoro::Task<bool> reserveStock(QString productId, qint64 quantity) = 0;
    // Gives the quantity back to the product and its recipe ingredients, unguarded.
    [[nodiscard]] virtual QCoro::Task<> restoreStock(QString productId, qint64 quantity) = 0;
    // Guarded signed change of the product's stock alone; a change that would take it below zero is
    // refused with "Stock insuficiente para el producto " and the id, changing nothing.
    [[nodiscard]] virtual QCoro::Task<> applyStockDelta(QString productId, qint64 delta) = 0;
};

} // namespace brixo
