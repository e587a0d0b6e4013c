/*
 * Serves ingredient reads, streams and writes from the local database, with each write paired with
 * a report. Create and update read the row back and report it through the interceptor, while
 * deletes and stock changes build their operation directly. Stock has its own path: a full update
 * leaves it out, and applyStockDelta moves it by a difference.
 */
#include "data/repositories/local_ingredient_repository.h"

#include "core/exceptions/dao_errors.h"

namespace brixo {
namespace {

// Includes the stock, which create needs for the opening amount; update clears it again.
IngredientsCompanion ingredientCompanion(const Ingredient& row) {
    return {.id = row.id,
            .name = row.name,
            .code = row.code,
            .unitaryPriceBuy = row.unitaryPriceBuy,
            .stock = row.stock,
            .stockMin = row.stockMin,
            .description = row.description,
            .images = row.images,
            .unit = row.unit};
}

} // namespace

LocalIngredientRepository::LocalIngredientRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

QCoro::Task<std::vector<StockItemName>> LocalIngredientRepository::getNames() {
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getNames(c); });
}

QCoro::Task<std::vector<Ingredient>> LocalIngredientRepository::getAll() {
    return m_writer.read([&dao = dao()](Connection& c) { return dao.getAll(c); });
}

QCoro::Task<std::optional<Ingredient>> LocalIngredientRepository::getById(QString id) {
    // The id is copied into the lambda: this function returns the task without awaiting it, so its
    // parameter may be gone when the read runs.
    return m_writer.read([&dao = dao(), id](Connection& c) { return dao.getById(c, id); });
}

WatchStream<std::vector<Ingredient>> LocalIngredientRepository::watchAll() {
    return m_writer.stream(dao().watchAll());
}

QCoro::Task<CommandResult> LocalIngredientRepository::create(Ingredient entity) {
    const IngredientsCompanion companion = ingredientCompanion(entity);
    auto insert = [&](Connection& c) { return dao().createIngredient(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao().getById(c, id); };
    auto report = [this](const Ingredient& row) { return m_writer.interceptor().syncIngredientCreate(row); };
    co_return co_await m_writer.create(insert, read, report, false);
}

QCoro::Task<CommandResult> LocalIngredientRepository::update(Ingredient entity) {
    // A form opened before a sale holds the stock of then; writing it back would undo the sale.
    IngredientsCompanion companion = ingredientCompanion(entity);
    // An absent value keeps the column out of the update. If the form showed 10 and a sale of 3
    // left 7, saving the form keeps 7.
    companion.stock = Value<double>::absent();
    auto write = [&](Connection& c) { dao().updateIngredient(c, companion); };
    auto read = [&](Connection& c, const QString& id) { return dao().getById(c, id); };
    auto report = [this](const Ingredient& row) { return m_writer.interceptor().syncIngredientUpdate(row); };
    co_return co_await m_writer.update(entity.id, write, read, report);
}

QCoro::Task<CommandResult> LocalIngredientRepository::deleteById(QString id) {
    auto remove = [&](Connection& c) { dao().deleteById(c, id); };
    // Needs only the id, so it can be made before the row is removed.
    Capture report =
        routeOperation(capturedOperation(OperationType::delete_, QStringLiteral("ingredient"), id));
    co_return co_await m_writer.remove(remove, std::move(report));
}

QCoro::Task<bool> LocalIngredientRepository::isStockNonNegative(QString id) {
    return m_writer.read([&dao = dao(), id](Connection& c) { return dao.isStockNonNegative(c, id); });
}

QCoro::Task<> LocalIngredientRepository::applyStockDelta(QString id, double delta) {
    auto body = [&](Connection& c) {
        // A refused change throws before an operation is built, so it is never reported.
        if (!dao().applyStockDelta(c, id, delta))
            throw PlainError(QStringLiteral("Stock insuficiente para el ingrediente ") + id);
        // The difference is sent, not the resulting stock, so changes from several PCs add up: -2
        // and -3 make -5 in either order.
        return routeOperation(stockDeltaOperation(StockEntityType::ingredient, id, delta));
    };
    co_await m_writer.write(std::move(body));
}

} // namespace brixo
