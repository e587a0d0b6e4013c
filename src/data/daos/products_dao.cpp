/*
 * Reads and writes products and their recipes, and changes stock through UPDATE statements. A
 * guarded change tests the stock in its own WHERE clause, and the number of changed rows then
 * tells whether it went through. The operations that also move the recipe's ingredients run in a
 * transaction, so product and ingredients change together or not at all. The joined list query
 * gives one row per recipe line, which getProductsWithIngredients folds back into one entry per
 * product.
 */
#include "data/daos/products_dao.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "data/daos/ingredients_dao.h"
#include "data/daos/stock_items_by_id.h"
#include "data/tables/table_info.h"

#include <QHash>
#include <cmath>

namespace brixo {

namespace {

// Leaves the reservation's transaction so that it rolls back; never reaches a caller.
struct InsufficientStock {};

// The quantity is bound twice, once to subtract and once to compare, so test and change are one
// statement. With 5 in stock a take of 6 matches no row and leaves the 5 in place.
const QString takeFromProduct =
    QStringLiteral("UPDATE products SET stock = stock - ?, updated_at = ? WHERE id = ? AND stock >= ?");
const QString giveBackToProduct =
    QStringLiteral("UPDATE products SET stock = stock + ?, updated_at = ? WHERE id = ?");
const QString giveBackToIngredient =
    QStringLiteral("UPDATE ingredients SET stock = stock + ?, updated_at = ? WHERE id = ?");
// The guard looks at the result, not at the sign of the delta: 3 with -4 would give -1 and matches
// nothing, and a product at -5 also refuses +3, since -2 is still below zero.
const QString productDelta =
    QStringLiteral("UPDATE products SET stock = stock + ?, updated_at = ? WHERE id = ? AND stock + ? >= 0");

// An unknown product and a short one look alike to the caller: neither matches the WHERE clause,
// so both give false.
bool takeProduct(Connection& connection, const QString& productId, qint64 quantity) {
    connection.execute(takeFromProduct, {quantity, dao::nowSeconds(), productId, quantity});
    // Must directly follow the UPDATE, because changes() reports on the latest statement.
    return connection.changes() > 0;
}

} // namespace

// Rounding is symmetric around zero, 2.5 to 3 and -2.5 to -3, so a quantity added and later taken
// out again moves the same number of units.
qint64 productStockDelta(double amount) {
    return std::llround(amount);
}

void requirePositiveQuantity(double quantity) {
    // Written as a negated comparison so that NaN is refused too; `quantity <= 0` would let it
    // through.
    if (!(quantity > 0))
        throw PlainError(QStringLiteral("La cantidad debe ser mayor que cero"));
}

QString ProductsDao::createProduct(Connection& connection, const ProductsCompanion& companion) const {
    return dao::createWithId(connection, companion);
}

bool ProductsDao::updateProduct(Connection& connection, const ProductsCompanion& companion) const {
    return dao::replaceById(connection, companion);
}

int ProductsDao::deleteProduct(Connection& connection, const QString& id) const {
    return dao::deleteById(connection, ProductsTable::info(), id);
}

std::optional<Product> ProductsDao::getProductById(Connection& connection, const QString& id) const {
    return dao::recordById<ProductsTable>(connection, id);
}

std::optional<Product> ProductsDao::getProductByCode(Connection& connection, const QString& code) const {
    return dao::selectRecord<ProductsTable>(connection,
                                            QStringLiteral("SELECT * FROM products WHERE code = ?"), {code});
}

// The ids travel as one bound value, so the SQL text is the same for any number of them and is
// built once. There is no ORDER BY: callers must match the records by id, not by their position in
// the list.
std::vector<Product> productsByIds(Connection& connection, const QStringList& ids) {
    static const QString sql =
        QStringLiteral("SELECT %1 FROM products WHERE %2")
            .arg(dao::columnsWithoutPictures(ProductsTable::info(), u"products"), QStringView(dao::idInList));
    return dao::selectRecords<ProductsTable>(connection, sql, {dao::idList(ids)}, u"products");
}

std::vector<Product> ProductsDao::getAllProducts(Connection& connection) const {
    return dao::selectRecords<ProductsTable>(
        connection, QStringLiteral("SELECT * FROM products ORDER BY created_at DESC"));
}

std::vector<StockItemName> ProductsDao::getProductNames(Connection& connection) const {
    std::vector<StockItemName> names;
    for (const SqlRow& row : connection.select(QStringLiteral("SELECT id, name FROM products")))
        names.push_back({dao::textValue(row.value(u"id")), dao::textValue(row.value(u"name")), std::nullopt});
    return names;
}

// Captures a copy of the DAO, so the returned query does not depend on this object staying alive.
WatchQuery<std::vector<Product>> ProductsDao::watchAllProducts() const {
    return [dao = *this](Connection& connection) { return dao.getAllProducts(connection); };
}

std::vector<Product> ProductsDao::filterByName(Connection& connection, const QString& query) const {
    return dao::selectRecords<ProductsTable>(
        connection,
        QStringLiteral("SELECT * FROM products WHERE lower(name) LIKE ? ORDER BY created_at DESC"),
        {dao::containsPattern(query.toLower())});
}

// The outer joins keep a product without a recipe as a single row whose ingredient columns are
// null. The table prefixes keep apart columns that the three tables share, such as id and stock,
// and getProductsWithIngredients reads them back by those prefixed names.
const QString& ProductsDao::productListQuery() {
    // length() of a blob reads its size from the row header, not the blob.
    static const QString sql =
        QStringLiteral("SELECT %1, length(products.images) AS images_size, %2, %3 FROM products "
                       "LEFT OUTER JOIN product_ingredients ON "
                       "product_ingredients.product_id = products.id "
                       "LEFT OUTER JOIN ingredients ON "
                       "ingredients.id = product_ingredients.ingredient_id "
                       "ORDER BY products.created_at DESC")
            .arg(dao::columnsWithoutPictures(ProductsTable::info(), u"products"),
                 dao::prefixedColumns(ProductIngredientsTable::info(), u"product_ingredients"),
                 dao::columnsWithoutPictures(IngredientsTable::info(), u"ingredients"));
    return sql;
}

// Rows A/x, A/y and B/null become two entries: A with two ingredients and B with none. Entries
// keep the query's order because each is appended when its product is first seen.
std::vector<ProductWithIngredients> ProductsDao::getProductsWithIngredients(Connection& connection) const {
    const QString& sql = productListQuery();
    std::vector<ProductWithIngredients> result;
    // Holds indexes rather than pointers, since growing the result vector moves its elements.
    QHash<QString, size_t> positions;
    for (const SqlRow& row : connection.select(sql)) {
        Product product = ProductsTable::map(row, u"products");
        auto found = positions.constFind(product.id);
        if (found == positions.cend()) {
            // The size is read before the push, so it is the index the new entry will get; the id
            // is also copied as key before the product is moved away.
            found = positions.insert(product.id, result.size());
            result.push_back({std::move(product), {}, dao::integerValue(row.value(u"images_size"))});
        }
        // Comes after the product was added, so that one without a recipe, or with a recipe line
        // whose ingredient row is gone, is still listed.
        if (isNull(row.value(u"product_ingredients.product_id")) || isNull(row.value(u"ingredients.id")))
            continue;
        result[*found].ingredients.emplace_back(
            IngredientsTable::map(row, u"ingredients"),
            ProductIngredientsTable::map(row, u"product_ingredients").quantity);
    }
    return result;
}

WatchQuery<std::vector<ProductWithIngredients>> ProductsDao::watchProducts() const {
    return [dao = *this](Connection& connection) { return dao.getProductsWithIngredients(connection); };
}

std::vector<ProductIngredient> ProductsDao::getIngredientsForProduct(Connection& connection,
                                                                     const QString& productId) const {
    return dao::selectRecords<ProductIngredientsTable>(
        connection, QStringLiteral("SELECT * FROM product_ingredients WHERE product_id = ?"), {productId});
}

qint64 ProductsDao::addIngredientToProduct(Connection& connection, const QString& productId,
                                           const QString& ingredientId, double quantity) const {
    return insertRow(connection, ProductIngredientsCompanion::insert(productId, ingredientId, quantity));
}

int ProductsDao::removeIngredientFromProduct(Connection& connection, const QString& productId,
                                             const QString& ingredientId) const {
    connection.execute(
        QStringLiteral("DELETE FROM product_ingredients WHERE product_id = ? AND ingredient_id = ?"),
        {productId, ingredientId});
    return connection.changes();
}

int ProductsDao::updateIngredientQuantity(Connection& connection, const QString& productId,
                                          const QString& ingredientId, double quantity) const {
    return updateRows(connection, ProductIngredientsCompanion{.quantity = quantity},
                      QStringLiteral("product_id = ? AND ingredient_id = ?"), {productId, ingredientId});
}

// Takes the product first, then each recipe line times the quantity: 3 units with 0.25 per unit
// lower the ingredient by 0.75.
bool ProductsDao::reserveStock(Connection& connection, const QString& productId, qint64 quantity) const {
    requirePositiveQuantity(double(quantity));
    try {
        connection.transaction([&] {
            // Throws rather than returns, since a normal return from the lambda would end the
            // transaction as a success and keep the takes made so far.
            if (!takeProduct(connection, productId, quantity))
                throw InsufficientStock{};
            const IngredientsDao ingredients;
            for (const ProductIngredient& line : getIngredientsForProduct(connection, productId)) {
                if (!ingredients.applyStockDelta(connection, line.ingredientId,
                                                 -(line.quantity * double(quantity))))
                    throw InsufficientStock{};
            }
        });
    } catch (const InsufficientStock&) {
        // Only a shortage becomes false; database errors pass on to the caller as exceptions.
        return false;
    }
    return true;
}

// The recipe is read at the time of the call, so if it was edited since the reservation, the
// ingredients get back the new amounts and not those once taken. ReturnsDao::createReturn runs
// this inside its own transaction.
void ProductsDao::restoreStock(Connection& connection, const QString& productId, qint64 quantity) const {
    requirePositiveQuantity(double(quantity));
    connection.transaction([&] {
        const qint64 now = dao::nowSeconds();
        connection.execute(giveBackToProduct, {quantity, now, productId});
        for (const ProductIngredient& line : getIngredientsForProduct(connection, productId))
            connection.execute(giveBackToIngredient,
                               {line.quantity * double(quantity), now, line.ingredientId});
    });
}

bool ProductsDao::deductStock(Connection& connection, const QString& productId, qint64 quantity) const {
    requirePositiveQuantity(double(quantity));
    return takeProduct(connection, productId, quantity);
}

// False means that the product is unknown or that the result would be negative. The recipe's
// ingredients are left alone; the purchase code relies on this when it takes a product line back.
bool ProductsDao::applyStockDelta(Connection& connection, const QString& productId, qint64 delta) const {
    connection.execute(productDelta, {delta, dao::nowSeconds(), productId, delta});
    return connection.changes() > 0;
}

// An unknown id selects no row and therefore counts as not in order.
bool ProductsDao::isStockNonNegative(Connection& connection, const QString& productId) const {
    return !connection
                .select(QStringLiteral("SELECT 1 FROM products WHERE id = ? AND stock >= 0"), {productId})
                .empty();
}

// The first NOT EXISTS starts from the wanted ids, so a product without a row shows up as null and
// fails the check; the second does the same for the recipes' ingredients. An empty id list finds
// no offender in either and gives true.
bool ProductsDao::areStocksNonNegative(Connection& connection, const QStringList& productIds) const {
    static const QString sql = QStringLiteral(
        "SELECT NOT EXISTS (SELECT 1 FROM json_each(?1) AS wanted LEFT JOIN products ON products.id = "
        "wanted.value WHERE products.id IS NULL OR products.stock < 0) AND NOT EXISTS (SELECT 1 FROM "
        "product_ingredients LEFT JOIN ingredients ON ingredients.id = product_ingredients.ingredient_id "
        "WHERE product_ingredients.product_id IN (SELECT value FROM json_each(?1)) AND (ingredients.id IS "
        "NULL OR ingredients.stock < ?2)) AS enough");
    // ?1 is used twice but bound once. ?2 is the lowest ingredient stock still accepted, so an
    // ingredient at exactly minus the tolerance passes.
    return dao::integerValue(connection.select(sql, {dao::idList(productIds), -ingredientStockTolerance})
                                 .front()
                                 .value(0)) != 0;
}

// Asks both questions in one statement. When the product is in a cart and in a comanda, the cart
// reason wins because it is tested first. deleteProduct does not call this, so a caller that wants
// the check has to ask beforehand.
std::optional<QString> ProductsDao::getProductInUseReason(Connection& connection,
                                                          const QString& productId) const {
    const auto rows =
        connection.select(QStringLiteral("SELECT EXISTS(SELECT 1 FROM cart_items WHERE product_id = ?) "
                                         "AS in_cart, EXISTS(SELECT 1 FROM comanda_items WHERE "
                                         "product_id = ?) AS in_comanda"),
                          {productId, productId});
    // A SELECT of two EXISTS without a FROM yields exactly one row, whatever the tables hold.
    const SqlRow& row = rows.front();
    if (dao::integerValue(row.value(u"in_cart")) != 0)
        return currentL10n().sNoSePuedeEliminarElProductoPorqueEsta();
    if (dao::integerValue(row.value(u"in_comanda")) != 0)
        return currentL10n().sNoSePuedeEliminarElProductoPorqueTiene();
    return std::nullopt;
}

} // namespace brixo
