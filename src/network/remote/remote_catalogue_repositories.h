/*
 * Declares repositories that fulfil the catalogue interfaces through a RemoteContext. Each class
 * instantiates BaseRemoteRepository with a record type and the interface to fulfil, and declares
 * just what it adds to or changes in that shared base. One-off reads and writes are QCoro tasks
 * for the caller to await, while the watch methods return a WatchStream. The two functions in
 * namespace remote work on plain rows and JSON and need no repository.
 */
#pragma once

#include "data/repositories/areas_repository.h"
#include "data/repositories/currency_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/expense_category_repository.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_category_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/supplier_repository.h"
#include "data/repositories/tax_repository.h"
#include "network/remote/base_remote_repository.h"

namespace brixo {

// The catalogue of a client PC: products with their recipes and stock, ingredients, taxes, currencies,
// categories, customers, suppliers and preparation areas.

class RemoteProductRepository final : public BaseRemoteRepository<Product, ProductRepository> {
public:
    explicit RemoteProductRepository(RemoteContext context);

    WatchStream<std::vector<ProductWithIngredients>> watchProducts() override;
    QCoro::Task<std::vector<ProductIngredient>> getIngredientsForProduct(QString productId) override;
    QCoro::Task<> addIngredientToProduct(QString productId, QString ingredientId, double quantity) override;
    QCoro::Task<> removeIngredientFromProduct(QString productId, QString ingredientId) override;
    QCoro::Task<> updateIngredientQuantity(QString productId, QString ingredientId, double quantity) override;
    QCoro::Task<bool> isStockNonNegative(QString productId) override;
    QCoro::Task<bool> areStocksNonNegative(QStringList productIds) override;
    QCoro::Task<std::vector<StockItemName>> getNames() override;
    // Product stock moves in whole units (qint64), and the outcome is a bool, so the caller has to
    // look at the awaited value before it counts the units as reserved.
    QCoro::Task<bool> reserveStock(QString productId, qint64 quantity) override;
    QCoro::Task<> restoreStock(QString productId, qint64 quantity) override;
    QCoro::Task<> applyStockDelta(QString productId, qint64 delta) override;

protected:
    // Products and ingredients are the two record types here that replace the base's conversion to
    // JSON; the other classes keep the one they inherit.
    [[nodiscard]] Json toJson(const Product& product) const override;

private:
    // The action is a bare pointer, so pass a string literal or other text that outlives the task.
    // The id and data are taken by value and so belong to the call itself.
    [[nodiscard]] QCoro::Task<> productCommand(const char* action, QString productId, Json data);
};

class RemoteIngredientRepository final : public BaseRemoteRepository<Ingredient, IngredientRepository> {
public:
    explicit RemoteIngredientRepository(RemoteContext context);

    QCoro::Task<bool> isStockNonNegative(QString id) override;
    QCoro::Task<std::vector<StockItemName>> getNames() override;
    // The delta is a double, unlike the qint64 of the product version, so an ingredient can change
    // by a fraction such as -0.25.
    QCoro::Task<> applyStockDelta(QString id, double delta) override;

protected:
    [[nodiscard]] Json toJson(const Ingredient& ingredient) const override;
};

class RemoteTaxRepository final : public BaseRemoteRepository<Tax, TaxRepository> {
public:
    explicit RemoteTaxRepository(RemoteContext context);
    WatchStream<std::vector<Tax>> watchActiveTaxes() override;
};

// Just a constructor is declared, so the base has to implement the whole interface: a new pure
// virtual method in CurrencyRepository would make this class abstract until the base or this class
// defines it. The same holds for the category and supplier classes below.
class RemoteCurrencyRepository final : public BaseRemoteRepository<Currency, CurrencyRepository> {
public:
    explicit RemoteCurrencyRepository(RemoteContext context);
};

class RemoteProductCategoryRepository final
    : public BaseRemoteRepository<ProductCategory, ProductCategoryRepository> {
public:
    explicit RemoteProductCategoryRepository(RemoteContext context);
};

class RemoteExpenseCategoryRepository final
    : public BaseRemoteRepository<ExpenseCategory, ExpenseCategoryRepository> {
public:
    explicit RemoteExpenseCategoryRepository(RemoteContext context);
};

class RemoteSupplierRepository final : public BaseRemoteRepository<Supplier, SupplierRepository> {
public:
    explicit RemoteSupplierRepository(RemoteContext context);
};

class RemoteCustomerRepository final : public BaseRemoteRepository<Customer, CustomerRepository> {
public:
    explicit RemoteCustomerRepository(RemoteContext context);
    QCoro::Task<std::optional<Customer>> getCustomerById(QString id) override;
};

class RemoteAreasRepository final : public BaseRemoteRepository<Area, AreasRepository> {
public:
    explicit RemoteAreasRepository(RemoteContext context);
    QCoro::Task<std::vector<Area>> getActiveAreas() override;
};

namespace remote {
// The rows of "watchProducts:product", collected by product id: a later row of an id replaces the
// earlier one in its place.
[[nodiscard]] std::vector<ProductWithIngredients> readProductsWithRecipes(const QueryRows& rows);
// A record's JSON for a create or update without "images" when it holds no pictures: the server's rows
// never carry them, so a null would delete the stored ones.
[[nodiscard]] Json withoutEmptyImages(Json data);
} // namespace remote

} // namespace brixo
