/*
 * Serves products, their recipes and their stock from the local database, and pairs each write
 * with the operations that report it. Product fields, recipe lines and stock travel separately: a
 * full update leaves the stock alone, a recipe change is reported as a productIngredient, and
 * stock changes go out as differences. Reserving and restoring a product also reports its
 * ingredients, worked out by productStockDeltas from the recipe. The write and the reading of what
 * to report share one connection, so the report matches the state after the write.
 */
#include "data/repositories/local_product_repository.h"

#include "core/exceptions/dao_errors.h"
#include "network/commands/entity_json.h"

namespace brixo {
namespace {

// Includes the stock, which create stores as the opening amount and update takes out again.
ProductsCompanion productCompanion(const Product& row) {
    return {.id = row.id,
            .name = row.name,
            .code = row.code,
            .unitaryPriceBuy = row.unitaryPriceBuy,
            .unitaryPriceSell = row.unitaryPriceSell,
            .stock = row.stock,
            .stockMin = row.stockMin,
            .description = row.description,
            .images = row.images,
            .areaId = row.areaId,
            .taxId = row.taxId,
            .categoryId = row.categoryId,
            .active = row.active};
}

// A recipe line is identified by its pair of ids: product p1 and ingredient i1 give p1|i1. The
// order matters, as swapping them names another line.
QString recipeLineId(const QString& productId, const QString& ingredientId) {
    return productId + u'|' + ingredientId;
}

// Searches the product's whole recipe, since the lookup used here is by product. Nullopt means the
// ingredient is not in it.
std::optional<ProductIngredient> storedRecipeLine(const ProductsDao& dao, Connection& connection,
                                                  const QString& productId, const QString& ingredientId) {
    for (ProductIngredient& line : dao.getIngredientsForProduct(connection, productId)) {
        if (line.ingredientId == ingredientId)
            return std::move(line);
    }
    return std::nullopt;
}

} // namespace

// Gives the product's own delta first, then one for each recipe line, scaled by the line's
// quantity. With delta -2 and a line of 0.25, the product gets -2 and that ingredient -0.5. A
// product without a recipe gives a single operation. It only describes the change; the caller must
// have applied it to the stock already.
std::vector<Operation> productStockDeltas(const ProductsDao& products, Connection& connection,
                                          const QString& productId, qint64 delta) {
    std::vector<Operation> operations{
        stockDeltaOperation(StockEntityType::product, productId, static_cast<double>(delta))};
    for (const ProductIngredient& line : products.getIngredientsForProduct(connection, productId))
        operations.push_back(stockDeltaOperation(StockEntityType::ingredient, line.ingredientId,
                                                 line.quantity * static_cast<double>(delta)));
    return operations;
}

LocalProductRepository::LocalProductRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<StockItemName>> LocalProductRepository::getNames() {
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getProductNames(c); });
}

QCoro::Task<std::vector<Product>> LocalProductRepository::getAll() {
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getAllProducts(c); });
}

QCoro::Task<std::optional<Product>> LocalProductRepository::getById(QString id) {
    // The id is copied, because the task is returned unawaited and the parameter may not outlive
    // this call.
    return m_writer.read([&dao = dao(), id](Connection& c) { return dao.getProductById(c, id); });
}

WatchStream<std::vector<Product>> LocalProductRepository::watchAll() {
    return m_writer.stream(dao().watchAllProducts());
}

WatchStream<std::vector<ProductWithIngredients>> LocalProductRepository::watchProducts() {
    return m_writer.stream(dao().watchProducts());
}

QCoro::Task<CommandResult> LocalProductRepository::create(Product entity) {
    // The report runs in the create's transaction, so a failing one takes the new product with it.
    const ProductsCompanion companion = productCompanion(entity);
    auto insert = [&](Connection& c) { return dao().createProduct(c, companion); };
    // Fetches the new row by the id the writer hands over, so the report shows the product as
    // stored.
    auto read = [&](Connection& c, const QString& id) { return dao().getProductById(c, id); };
    auto report = [this](const Product& row) { return m_writer.interceptor().syncProductCreate(row); };
    co_return co_await m_writer.create(insert, read, report, false);
}

QCoro::Task<CommandResult> LocalProductRepository::update(Product entity) {
    // A form opened before a sale holds the stock of then; writing it back would undo the sale.
    ProductsCompanion companion = productCompanion(entity);
    // Leaves the column out of the update. A form opened at stock 10 and saved after a sale of 3
    // keeps the 7 in the database.
    companion.stock = Value<qint64>::absent();
    // Taken from the clock here, not from the entity, so an edit is dated when it is saved.
    companion.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTime());
    auto write = [&](Connection& c) { dao().updateProduct(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao().getProductById(c, id); };
    auto report = [this](const Product& row) { return m_writer.interceptor().syncProductUpdate(row); };
    co_return co_await m_writer.update(entity.id, write, read, report);
}

QCoro::Task<CommandResult> LocalProductRepository::deleteById(QString id) {
    auto remove = [&](Connection& c) { dao().deleteProduct(c, id); };
    // Made before the row is removed, which works because a delete is reported by id alone.
    Capture report = routeOperation(capturedOperation(OperationType::delete_, QStringLiteral("product"), id));
    co_return co_await m_writer.remove(remove, std::move(report));
}

QCoro::Task<std::vector<ProductIngredient>>
LocalProductRepository::getIngredientsForProduct(QString productId) {
    return m_writer.read(
        [&dao = dao(), productId](Connection& c) { return dao.getIngredientsForProduct(c, productId); });
}

// Runs one recipe change and reports the line it leaves behind. The three public recipe methods
// differ only in the DAO call and in the operation type they pass.
template <class Change>
QCoro::Task<> LocalProductRepository::changeRecipeLine(QString productId, QString ingredientId,
                                                       OperationType type, Change change) {
    // Replicas keep the same recipes (and an in-use check on a client sees the line).
    auto body = [&](Connection& c) {
        change(c);
        const QString id = recipeLineId(productId, ingredientId);
        // Looked up after the change, so a new or edited line is reported with its stored
        // quantity.
        const std::optional<ProductIngredient> line = storedRecipeLine(dao(), c, productId, ingredientId);
        // What is stored decides over the type asked for: when an update finds no line, a delete
        // is reported, since there is no line to describe.
        if (type == OperationType::delete_ || !line)
            return routeOperation(
                capturedOperation(OperationType::delete_, QStringLiteral("productIngredient"), id));
        return routeOperation(
            capturedOperation(type, QStringLiteral("productIngredient"), id, productIngredientToJson(*line)));
    };
    co_await m_writer.write(std::move(body));
}

QCoro::Task<> LocalProductRepository::addIngredientToProduct(QString productId, QString ingredientId,
                                                             double quantity) {
    // Holds references to this coroutine's parameters, which stay valid because changeRecipeLine
    // is awaited below.
    auto change = [&](Connection& c) { dao().addIngredientToProduct(c, productId, ingredientId, quantity); };
    co_await changeRecipeLine(productId, ingredientId, OperationType::create, change);
}

QCoro::Task<> LocalProductRepository::removeIngredientFromProduct(QString productId, QString ingredientId) {
    auto change = [&](Connection& c) { dao().removeIngredientFromProduct(c, productId, ingredientId); };
    co_await changeRecipeLine(productId, ingredientId, OperationType::delete_, change);
}

QCoro::Task<> LocalProductRepository::updateIngredientQuantity(QString productId, QString ingredientId,
                                                               double quantity) {
    auto change = [&](Connection& c) {
        dao().updateIngredientQuantity(c, productId, ingredientId, quantity);
    };
    co_await changeRecipeLine(productId, ingredientId, OperationType::update, change);
}

QCoro::Task<bool> LocalProductRepository::isStockNonNegative(QString productId) {
    // As in getById, the id is copied for a read that may run after this function has returned.
    return m_writer.read(
        [&dao = dao(), productId](Connection& c) { return dao.isStockNonNegative(c, productId); });
}

// One read on the worker for the whole list: a cart of many lines waits for one answer, not one a line.
QCoro::Task<bool> LocalProductRepository::areStocksNonNegative(QStringList productIds) {
    return m_writer.read(
        [&dao = dao(), productIds](Connection& c) { return dao.areStocksNonNegative(c, productIds); });
}

QCoro::Task<bool> LocalProductRepository::reserveStock(QString productId, qint64 quantity) {
    auto body = [&](Connection& c) {
        // A refused reservation is an ordinary answer of false with nothing to report, not an
        // exception as in applyStockDelta.
        if (!dao().reserveStock(c, productId, quantity))
            return Reported<bool>{false, Capture{}};
        // The quantity is negated because reserving takes stock out: reserving 3 is reported as -3
        // for the product and -3 times each line's quantity for its ingredients.
        return Reported<bool>{true, routeOperations(productStockDeltas(dao(), c, productId, -quantity))};
    };
    co_return co_await m_writer.writeWithResult<bool>(std::move(body));
}

QCoro::Task<> LocalProductRepository::restoreStock(QString productId, qint64 quantity) {
    auto body = [&](Connection& c) {
        dao().restoreStock(c, productId, quantity);
        // The mirror of reserveStock: the same deltas with a plus sign, so restoring 3 after
        // reserving 3 cancels out as long as the recipe is unchanged in between.
        return routeOperations(productStockDeltas(dao(), c, productId, quantity));
    };
    co_await m_writer.write(std::move(body));
}

// Moves and reports the product's stock alone; unlike reserveStock and restoreStock, no ingredient
// deltas are sent.
QCoro::Task<> LocalProductRepository::applyStockDelta(QString productId, qint64 delta) {
    auto body = [&](Connection& c) {
        // Throwing leaves the body before the operation is built, so a refused change produces no
        // report and the caller sees the exception.
        if (!dao().applyStockDelta(c, productId, delta))
            throw PlainError(QStringLiteral("Stock insuficiente para el producto ") + productId);
        // The shared delta operation takes a double, as ingredients have fractional stock; whole
        // numbers up to 2^53 convert exactly.
        return routeOperation(
            stockDeltaOperation(StockEntityType::product, productId, static_cast<double>(delta)));
    };
    co_await m_writer.write(std::move(body));
}

} // namespace brixo
