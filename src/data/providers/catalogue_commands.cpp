/*
 * Carries out what the product and ingredient forms ask for: creating, updating and deleting. An
 * update writes the plain fields, then the stock difference, and for a product also the recipe
 * differences and the copy in the open carts. These are separate repository calls in a fixed
 * order, and a failure stops the ones after it. Deleting first asks the database whether the item
 * is in use. Failures caught by the general handlers are shown to the user through the
 * notification center and then thrown on to the caller.
 */
#include "data/providers/catalogue_commands.h"

#include "core/components/inventory_item_view_model.h"
#include "core/exceptions/app_exception.h"
#include "core/notifications/notification_center.h"
#include "data/app_database/app_database.h"
#include "data/converters/uuid.h"
#include "data/providers/point_of_sale_ports.h"
#include "data/providers/repository_providers.h"
#include "data/records/ingredient.h"
#include "data/records/product.h"
#include "data/records/product_ingredient.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/product_repository.h"

#include <QDateTime>
#include <algorithm>

namespace brixo {

namespace {

// Keeps no list and an empty list apart: the first stays none, the second becomes an empty list of
// bytes.
std::optional<QList<QByteArray>> imageBytes(const std::optional<QList<PlatformImage>>& images) {
    if (!images)
        return std::nullopt;
    QList<QByteArray> bytes;
    bytes.reserve(images->size());
    for (const PlatformImage& image : *images)
        bytes.append(image.bytes);
    return bytes;
}

// An exception_ptr can be examined only by throwing it again. A std::exception is handed on to the
// AppException; for anything else there is nothing to hand on.
AppException wrapped(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return AppException::unknown(caught);
    } catch (...) {
        return AppException::unknown();
    }
}

// One recipe call of the diff between the stored recipe and the form's.
struct RecipeStep {
    enum Kind { add, change, remove } kind;
    QString ingredientId;
    // Stays 0 for a removal, which needs only the ingredient.
    double quantity = 0;
};

// Adds and changes in the form's order, then removals in stored order; an equal quantity needs no call.
std::vector<RecipeStep> recipeSteps(const std::vector<ProductIngredient>& current,
                                    const std::vector<std::pair<QString, double>>& wanted) {
    // Stored flour 2, milk 1, salt 5 against wanted milk 3, sugar 4, salt 5 gives: change milk to
    // 3, add sugar 4, remove flour. Salt needs no step.
    std::vector<RecipeStep> steps;
    for (const auto& [ingredientId, quantity] : wanted) {
        // Only the stored recipe is searched, so the form has to name each ingredient once; a new
        // one listed twice would give two adds.
        const auto line = std::find_if(current.begin(), current.end(), [&](const ProductIngredient& stored) {
            return stored.ingredientId == ingredientId;
        });
        if (line == current.end())
            steps.push_back({RecipeStep::add, ingredientId, quantity});
        else if (line->quantity != quantity)
            steps.push_back({RecipeStep::change, ingredientId, quantity});
    }
    for (const ProductIngredient& line : current) {
        const bool kept = std::any_of(wanted.begin(), wanted.end(),
                                      [&line](const auto& pair) { return pair.first == line.ingredientId; });
        if (!kept)
            steps.push_back({RecipeStep::remove, line.ingredientId});
    }
    return steps;
}

// The id and the step are taken by value so that they live in the coroutine's frame across the
// wait. The repository is only referred to, so the caller has to keep it alive until the task
// ends, as updateProduct does with its shared_ptr.
QCoro::Task<> applyRecipeStep(ProductRepository& repository, QString productId, RecipeStep step) {
    switch (step.kind) {
    case RecipeStep::add:
        co_await repository.addIngredientToProduct(productId, step.ingredientId, step.quantity);
        break;
    case RecipeStep::change:
        co_await repository.updateIngredientQuantity(productId, step.ingredientId, step.quantity);
        break;
    case RecipeStep::remove:
        co_await repository.removeIngredientFromProduct(productId, step.ingredientId);
        break;
    }
}

} // namespace

CatalogueCommands::CatalogueCommands(RepositoryProviders& repositories, AppDatabase& database,
                                     NotificationCenter& notifications, OpenCartUpdates& carts)
    : m_repositories(repositories)
    , m_database(database)
    , m_notifications(notifications)
    , m_carts(carts) {}

// To be called only inside a catch block, as it works on the exception being handled. It does not
// return, and the caller receives the same AppException the user was shown.
void CatalogueCommands::notifyAndRethrow() {
    const AppException failure = wrapped(std::current_exception());
    m_notifications.notify(failure);
    throw failure;
}

// Notifies by itself and then throws an AppException, which the delete methods pass on unchanged
// so that the user sees the reason once.
void CatalogueCommands::refuseInUse(const QString& reason) {
    m_notifications.notify(AppException::entityInUse(reason));
    throw AppException::entityInUse(reason);
}

QCoro::Task<> CatalogueCommands::createProduct(ProductForm form) {
    try {
        const std::shared_ptr<ProductRepository> repository = m_repositories.productRepository();
        const QDateTime now = QDateTime::currentDateTime();
        // The values go in by position and must keep the order of Product's members.
        const Product product{generateUuid(),   form.name,     form.code,        form.unitaryPriceBuy,
                              form.unitaryPriceSell, form.stock, form.stockMin, form.description,
                              imageBytes(form.images), form.areaId, std::nullopt, form.categoryId,
                              form.active,      now,           now};
        // The product is stored before its recipe, whose lines refer to its new id. The lines are
        // then added one at a time in the form's order.
        co_await repository->create(product);
        for (const auto& [ingredientId, quantity] : form.ingredients)
            co_await repository->addIngredientToProduct(product.id, ingredientId, quantity);
    } catch (...) {
        notifyAndRethrow();
    }
}

QCoro::Task<> CatalogueCommands::updateProduct(QString id, ProductForm form) {
    try {
        const std::shared_ptr<ProductRepository> repository = m_repositories.productRepository();
        const std::optional<Product> existing = co_await repository->getById(id);
        // An unknown id ends the update quietly: no write, no notification, no exception.
        if (!existing)
            co_return;
        // The stored stock stays; the form's change of it is applied as a difference below. The record is
        // named before the wait: GCC 12 destroys the temporaries of a co_await expression twice.
        const Product updated = existing->copyWith({.name = form.name,
                                                        .code = form.code,
                                                        .unitaryPriceBuy = form.unitaryPriceBuy,
                                                        .unitaryPriceSell = form.unitaryPriceSell,
                                                        .stockMin = form.stockMin,
                                                        .description = form.description,
                                                        .images = imageBytes(form.images),
                                                        .areaId = form.areaId,
                                                        .categoryId = form.categoryId,
                                                        .active = form.active,
                                                        .updatedAt = QDateTime::currentDateTime()});
        co_await repository->update(updated);
        // If the form opened at 10 and is saved with 15, the difference is 5. Should sales have
        // lowered the stored stock to 8 meanwhile, it becomes 13, where writing 15 would undo
        // them. An untouched stock field needs no call.
        if (form.stock != form.openedStock)
            co_await repository->applyStockDelta(id, form.stock - form.openedStock);
        // Read now rather than when the form was opened, so the steps lead from the recipe as it
        // stands to the form's. A stored line the form does not list is removed.
        const std::vector<ProductIngredient> stored = co_await repository->getIngredientsForProduct(id);
        for (const RecipeStep& step : recipeSteps(stored, form.ingredients))
            co_await applyRecipeStep(*repository, id, step);
        // Read again so that the carts get the stock after the difference was applied, not the
        // value in the record written above. If the product is gone by now, the carts are left
        // alone.
        if (const std::optional<Product> product = co_await repository->getById(id))
            co_await m_carts.refreshProductInCart(ProductViewModel::fromEntity(*product));
    } catch (...) {
        notifyAndRethrow();
    }
}

// The form's stock is stored as it stands, since a new ingredient has no earlier amount to differ
// from; openedStock matters only to updates.
QCoro::Task<> CatalogueCommands::createIngredient(IngredientForm form) {
    try {
        const std::shared_ptr<IngredientRepository> repository = m_repositories.ingredientRepository();
        const QDateTime now = QDateTime::currentDateTime();
        const Ingredient ingredient{generateUuid(),    form.name,     form.code,
                                    form.unitaryPriceBuy, form.stock, form.stockMin,
                                    form.description,  imageBytes(form.images), form.unit,
                                    now,               now};
        co_await repository->create(ingredient);
    } catch (...) {
        notifyAndRethrow();
    }
}

QCoro::Task<> CatalogueCommands::updateIngredient(QString id, IngredientForm form) {
    try {
        const std::shared_ptr<IngredientRepository> repository = m_repositories.ingredientRepository();
        const std::optional<Ingredient> existing = co_await repository->getById(id);
        if (!existing)
            co_return;
        // Stock is left out of the changes on purpose, as for products: the copy keeps the stored
        // amount and the difference follows separately.
        const Ingredient updated = existing->copyWith({.name = form.name,
                                                        .code = form.code,
                                                        .unitaryPriceBuy = form.unitaryPriceBuy,
                                                        .stockMin = form.stockMin,
                                                        .description = form.description,
                                                        .images = imageBytes(form.images),
                                                        .unit = form.unit,
                                                        .updatedAt = QDateTime::currentDateTime()});
        co_await repository->update(updated);
        // Opened at 5 and saved with 3 applies -2, so a stored stock that has since become 4 ends
        // at 2.
        if (form.stock != form.openedStock)
            co_await repository->applyStockDelta(id, form.stock - form.openedStock);
    } catch (...) {
        notifyAndRethrow();
    }
}

QCoro::Task<> CatalogueCommands::deleteProductItem(QString productId) {
    try {
        // The id is copied into the check so that the check does not depend on the coroutine's own
        // variable. It does hold this, so the commands object has to outlive the wait.
        auto check = [this, productId](Connection& connection) {
            return m_database.productsDao().getProductInUseReason(connection, productId);
        };
        const std::optional<QString> reason = co_await m_database.database().run(std::move(check));
        // A reason means the product is still in use; refuseInUse throws, so the deletion below
        // runs only without one.
        if (reason)
            refuseInUse(*reason);
        co_await m_repositories.productRepository()->deleteById(productId);
    } catch (const AppException&) {
        // Passed on untouched: the refusal has been notified already, and the general handler
        // would notify it again and wrap it as an unknown error. This handler therefore has to
        // stand before that one.
        throw;
    } catch (...) {
        notifyAndRethrow();
    }
}

// Follows the same order as deleteProductItem, with the ingredients' own check: ask for a reason,
// refuse if there is one, and delete only then.
QCoro::Task<> CatalogueCommands::deleteIngredientItem(QString ingredientId) {
    try {
        auto check = [this, ingredientId](Connection& connection) {
            return m_database.ingredientsDao().getIngredientInUseReason(connection, ingredientId);
        };
        const std::optional<QString> reason = co_await m_database.database().run(std::move(check));
        if (reason)
            refuseInUse(*reason);
        co_await m_repositories.ingredientRepository()->deleteById(ingredientId);
    } catch (const AppException&) {
        // Keeps the in-use refusal from being notified a second time below.
        throw;
    } catch (...) {
        notifyAndRethrow();
    }
}

} // namespace brixo
