/*
 * Changes the stock of products and ingredients and edits product recipes. A handler reads the
 * entity id and amounts from the call, lets a DAO make the change, and builds its outcome from
 * actedOn, adding the rows to re-read or drop. Guarded changes come back from the DAO as a bool,
 * and false becomes a StateError through failShort; unguarded ones are preceded by requireStored,
 * since they give no such answer. The functions outside the anonymous namespace let other commands
 * reserve units and report a product with its recipe in the same way.
 */
#include "network/custom_commands/stock_actions.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/custom_commands/action_input.h"
#include "network/custom_commands/custom_action.h"

#include <string_view>

namespace brixo {

namespace {

// Throws in every case, so a caller needs no return after it. For the id p1 the text is "Stock
// insuficiente para p1".
[[noreturn]] void failShort(const QString& id) {
    throw StateError(QStringLiteral("Stock insuficiente para ") + id);
}

// Names the row acted on but lists nothing to re-read; each handler adds the rows it touched, and
// an outcome left like this means no row changed.
CustomActionOutcome actedOn(const QString& id) {
    return {.result = {.entityId = id, .data = std::nullopt}, .deleted = {}, .refreshed = {}};
}

CustomActionOutcome productAndRecipe(const CustomActionCall& call, const QString& productId) {
    CustomActionOutcome outcome = actedOn(productId);
    addProductAndRecipe(call, productId, outcome);
    return outcome;
}

// For changes reported on the product's row alone; where the recipe's ingredients have to be
// re-read too, productAndRecipe is used instead.
CustomActionOutcome productAlone(const QString& productId) {
    CustomActionOutcome outcome = actedOn(productId);
    outcome.refreshed.emplace_back(EntityType::product, productId);
    return outcome;
}

// A recipe line is identified by its two ids joined: product p1 and ingredient i7 give "p1|i7".
// Adding, updating and removing must build the same text, or a delete would not match the row
// reported earlier.
QString recipeLineId(const QString& productId, const QString& ingredientId) {
    return productId + QLatin1Char('|') + ingredientId;
}

using GuardedProductChange = bool (ProductsDao::*)(Connection&, const QString&, qint64) const;

// The product's id after a guarded change of its stock by the integer under `key`; a change that did not
// hold (short stock or no such product) fails naming the product.
QString changedProduct(const CustomActionCall& call, GuardedProductChange change, std::string_view key) {
    const QString id = requiredEntityId(call);
    // The DAO method is picked by the caller through a member pointer, so deducting and applying a
    // delta share the id, the number and the failure. Both methods must keep the signature of
    // GuardedProductChange, including const.
    if (!(call.database.productsDao().*change)(call.connection, id, truncatedInteger(callData(call), key)))
        failShort(id);
    return id;
}

CustomActionOutcome reserveStock(const CustomActionCall& call) {
    const QString id = requiredEntityId(call);
    CustomActionOutcome outcome = actedOn(id);
    // Appends the product and its ingredients to the outcome, or throws, in which case the outcome
    // is discarded with the exception.
    reserveProductUnits(call, id, truncatedInteger(callData(call), "quantity"), outcome);
    return outcome;
}

CustomActionOutcome deductStock(const CustomActionCall& call) {
    return productAlone(changedProduct(call, &ProductsDao::deductStock, "quantity"));
}

CustomActionOutcome restoreStock(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString id = requiredEntityId(call);
    const qint64 quantity = truncatedInteger(data, "quantity");
    // No result of the restore is looked at below, so an unknown product has to be caught here,
    // before the write.
    requireStored(call, EntityType::product, id);
    call.database.productsDao().restoreStock(call.connection, id, quantity);
    return productAndRecipe(call, id);
}

CustomActionOutcome applyProductStockDelta(const CustomActionCall& call) {
    return productAlone(changedProduct(call, &ProductsDao::applyStockDelta, "delta"));
}

CustomActionOutcome addIngredientToProduct(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString id = requiredEntityId(call);
    const QString ingredientId = data.requiredText("ingredientId");
    const double quantity = requiredReal(data, "quantity");
    requireStored(call, EntityType::product, id);
    call.database.productsDao().addIngredientToProduct(call.connection, id, ingredientId, quantity);
    CustomActionOutcome outcome = actedOn(id);
    // The recipe line alone is re-read: adding it to the recipe is reported as no change to the
    // product's own row.
    outcome.refreshed.emplace_back(EntityType::productIngredient, recipeLineId(id, ingredientId));
    return outcome;
}

// A recipe line that does not exist stays untouched and unreported.
CustomActionOutcome updateIngredientQuantity(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString id = requiredEntityId(call);
    const QString ingredientId = data.requiredText("ingredientId");
    const double quantity = requiredReal(data, "quantity");
    requireStored(call, EntityType::product, id);
    CustomActionOutcome outcome = actedOn(id);
    // The DAO returns the number of lines changed. With 0 the command still succeeds and names the
    // product, but its refreshed list stays empty.
    if (call.database.productsDao().updateIngredientQuantity(call.connection, id, ingredientId, quantity) > 0)
        outcome.refreshed.emplace_back(EntityType::productIngredient, recipeLineId(id, ingredientId));
    return outcome;
}

CustomActionOutcome removeIngredientFromProduct(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString id = requiredEntityId(call);
    const QString ingredientId = data.requiredText("ingredientId");
    requireStored(call, EntityType::product, id);
    CustomActionOutcome outcome = actedOn(id);
    // The line goes under deleted, not refreshed, as there is nothing left to re-read. Removing it
    // a second time changes 0 rows and so reports no delete.
    if (call.database.productsDao().removeIngredientFromProduct(call.connection, id, ingredientId) > 0)
        outcome.deleted.emplace_back(EntityType::productIngredient, recipeLineId(id, ingredientId));
    return outcome;
}

CustomActionOutcome ingredientAlone(const QString& id) {
    CustomActionOutcome outcome = actedOn(id);
    outcome.refreshed.emplace_back(EntityType::ingredient, id);
    return outcome;
}

using UnguardedIngredientChange = void (IngredientsDao::*)(Connection&, const QString&, double) const;

// An unguarded change by the amount under `key`: "decreaseStock" may leave the stock below zero.
CustomActionOutcome changeIngredientStock(const CustomActionCall& call, UnguardedIngredientChange change,
                                          std::string_view key) {
    const QString id = requiredEntityId(call);
    const double amount = requiredReal(callData(call), key);
    // The ingredient methods used here return void, so this check is the one place where an
    // unknown id can be noticed.
    requireStored(call, EntityType::ingredient, id);
    (call.database.ingredientsDao().*change)(call.connection, id, amount);
    return ingredientAlone(id);
}

CustomActionOutcome increaseStock(const CustomActionCall& call) {
    // The amount is under "quantity" here but under "amount" in decreaseStock; senders depend on
    // the two different keys.
    return changeIngredientStock(call, &IngredientsDao::increaseStock, "quantity");
}

CustomActionOutcome decreaseStock(const CustomActionCall& call) {
    return changeIngredientStock(call, &IngredientsDao::decreaseStock, "amount");
}

CustomActionOutcome applyIngredientStockDelta(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString id = requiredEntityId(call);
    // Unlike increaseStock and decreaseStock, this change can be refused: a false from the DAO
    // throws before the ingredient is reported.
    if (!call.database.ingredientsDao().applyStockDelta(call.connection, id, requiredReal(data, "delta")))
        failShort(id);
    return ingredientAlone(id);
}

} // namespace

void addProductAndRecipe(const CustomActionCall& call, const QString& productId,
                         CustomActionOutcome& outcome) {
    outcome.refreshed.emplace_back(EntityType::product, productId);
    // Appends to what the outcome already holds and does not look for repeats. A product without a
    // recipe adds its own row and nothing more.
    for (const ProductIngredient& line :
         call.database.productsDao().getIngredientsForProduct(call.connection, productId))
        outcome.refreshed.emplace_back(EntityType::ingredient, line.ingredientId);
}

void reserveProductUnits(const CustomActionCall& call, const QString& productId, qint64 quantity,
                         CustomActionOutcome& outcome) {
    // The reservation comes first, so the outcome gains rows only for units that were really
    // taken.
    if (!call.database.productsDao().reserveStock(call.connection, productId, quantity))
        failShort(productId);
    addProductAndRecipe(call, productId, outcome);
}

void addProductActions(CustomActionTable& table) {
    const QString product = QStringLiteral("product");
    table.add(product, QStringLiteral("reserveStock"), reserveStock);
    table.add(product, QStringLiteral("deductStock"), deductStock);
    table.add(product, QStringLiteral("restoreStock"), restoreStock);
    // The same action name is registered for ingredients below with another handler, so the entity
    // name is needed to tell the two apart.
    table.add(product, QStringLiteral("applyStockDelta"), applyProductStockDelta);
    table.add(product, QStringLiteral("addIngredientToProduct"), addIngredientToProduct);
    table.add(product, QStringLiteral("updateIngredientQuantity"), updateIngredientQuantity);
    table.add(product, QStringLiteral("removeIngredientFromProduct"), removeIngredientFromProduct);
}

void addIngredientActions(CustomActionTable& table) {
    const QString ingredient = QStringLiteral("ingredient");
    table.add(ingredient, QStringLiteral("increaseStock"), increaseStock);
    table.add(ingredient, QStringLiteral("decreaseStock"), decreaseStock);
    table.add(ingredient, QStringLiteral("applyStockDelta"), applyIngredientStockDelta);
}

} // namespace brixo
