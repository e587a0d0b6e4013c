/*
 * Handles the documents that move stock: manual movements, waste records, returns and purchases. A
 * handler turns the payload into an input struct, has the matching DAO store it, and then reports
 * the document together with the rows its storing touches, such as its lines, stock items and
 * working turn. Those rows are collected after the write, partly from the database, because the
 * payload lacks the ids of new lines. Updating a purchase also needs a look at its old lines
 * before the write. The add functions register the handlers, and addStockActions registers the
 * whole stock group, including the product and ingredient commands.
 */
#include "data/app_database/app_database.h"
#include "network/custom_commands/action_input.h"
#include "network/custom_commands/custom_action.h"
#include "network/custom_commands/stock_actions.h"

namespace brixo {

namespace {

// Starts the outcome with the document itself as both the result and the first row to re-read;
// callers append the related rows after it.
CustomActionOutcome created(const QString& id, EntityType entity) {
    CustomActionOutcome outcome{
        .result = {.entityId = id, .data = std::nullopt}, .deleted = {}, .refreshed = {}};
    outcome.refreshed.emplace_back(entity, id);
    return outcome;
}

// Translates the kind of stock item into the kind of row to re-read. Anything other than
// ingredient counts as a product, so a new StockEntityType value would need its own case here.
EntityType stockEntity(StockEntityType type) {
    return type == StockEntityType::ingredient ? EntityType::ingredient : EntityType::product;
}

CustomActionOutcome registerMovement(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const NewStockMovement movement{.entityType = requiredValue<StockEntityType>(data, "entityType"),
                                    .entityId = data.requiredText("entityId"),
                                    .movementType = requiredValue<MovementType>(data, "movementType"),
                                    .quantity = requiredReal(data, "quantity"),
                                    .reason = data.optionalText("reason"),
                                    .userId = actingUserIdOr(call, "userId"),
                                    .workingTurnId = data.optionalText("workingTurnId")};
    const QString id = call.database.stockMovementsDao().registerMovement(call.connection, movement);
    CustomActionOutcome outcome = created(id, EntityType::stockMovement);
    // The movement acts on one stock item, so that item's row is re-read along with the movement.
    outcome.refreshed.emplace_back(stockEntity(movement.entityType), movement.entityId);
    return outcome;
}

CustomActionOutcome createMerma(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const NewMerma merma{.entityType = requiredValue<StockEntityType>(data, "entityType"),
                         .entityId = data.requiredText("entityId"),
                         .reason = requiredValue<MermaReason>(data, "reason"),
                         .quantity = requiredReal(data, "quantity"),
                         .description = data.optionalText("description"),
                         .userId = actingUserIdOr(call, "userId"),
                         .workingTurnId = data.optionalText("workingTurnId")};
    const MermasDao& mermas = call.database.mermasDao();
    const QString id = mermas.createMerma(call.connection, merma);
    CustomActionOutcome outcome = created(id, EntityType::merma);
    outcome.refreshed.emplace_back(stockEntity(merma.entityType), merma.entityId);
    // findMovementId works from the stored record, not from the input, so the new row is read back
    // first. If it is not found, the movement is left out of the report and the command still
    // succeeds.
    if (const std::optional<Merma> stored = mermas.getMermaById(call.connection, id))
        addRef(outcome.refreshed, EntityType::stockMovement, mermas.findMovementId(call.connection, *stored));
    addRef(outcome.refreshed, EntityType::workingTurn, merma.workingTurnId);
    return outcome;
}

CustomActionOutcome createReturn(const CustomActionCall& call) {
    const OperationData data = callData(call);
    NewReturn saleReturn;
    // A returned line names the sale line and a whole number of units; the product is not in the
    // payload and is looked up through the sale below.
    for (const OperationData& line : requiredObjects(call, "items")) {
        saleReturn.items.push_back(
            {.saleItemId = line.requiredText("saleItemId"), .quantity = truncatedInteger(line, "quantity")});
    }
    saleReturn.saleId = data.requiredText("saleId");
    saleReturn.reason = requiredValue<ReturnReason>(data, "reason");
    saleReturn.userId = actingUserIdOr(call, "userId");
    saleReturn.notes = data.optionalText("notes");
    const QString id = call.database.returnsDao().createReturn(call.connection, saleReturn);

    CustomActionOutcome outcome = created(id, EntityType::saleReturn);
    outcome.refreshed.emplace_back(EntityType::sale, saleReturn.saleId);
    for (const SaleReturnItem& line : call.database.returnsDao().getReturnItems(call.connection, id))
        outcome.refreshed.emplace_back(EntityType::saleReturnItem, line.id);
    // Goes through all lines of the sale, not just the returned ones. For a sale with line a of
    // product p1, whose recipe uses i1, and line b without a product, it adds a, p1, i1 and b.
    for (const SaleItem& line : call.database.salesDao().getSaleItems(call.connection, saleReturn.saleId)) {
        outcome.refreshed.emplace_back(EntityType::saleItem, line.id);
        // A sale line may have no product. Its own row is already listed above, and without this
        // check the dereference below would have no value to read.
        if (!line.productId)
            continue;
        outcome.refreshed.emplace_back(EntityType::product, *line.productId);
        for (const ProductIngredient& recipe :
             call.database.productsDao().getIngredientsForProduct(call.connection, *line.productId))
            outcome.refreshed.emplace_back(EntityType::ingredient, recipe.ingredientId);
    }
    return outcome;
}

// Both ids are optional because a line buys either an ingredient or a product; this function does
// not check that one of them is given.
std::vector<PurchaseItemInput> purchaseLines(const CustomActionCall& call) {
    std::vector<PurchaseItemInput> lines;
    for (const OperationData& line : requiredObjects(call, "items")) {
        lines.push_back({.ingredientId = line.optionalText("ingredientId"),
                         .productId = line.optionalText("productId"),
                         .quantity = requiredReal(line, "quantity"),
                         .unitaryPriceBuy = requiredReal(line, "unitaryPriceBuy")});
    }
    return lines;
}

// Reads the lines as they are stored at the moment of the call, so purchaseOutcome gets the new
// set only if it runs after the write.
QStringList purchaseLineIds(const CustomActionCall& call, const QString& purchaseId) {
    QStringList ids;
    for (const PurchaseItem& line :
         call.database.purchasesDao().getPurchaseItems(call.connection, purchaseId))
        ids.push_back(line.id);
    return ids;
}

// The stock item of a stored purchase line: its ingredient, else its product.
void addStockItem(RowRefs& rows, const PurchaseItem& line) {
    // If a line held both ids, the ingredient would win and the product would go unreported by
    // this function.
    if (line.ingredientId)
        addRef(rows, EntityType::ingredient, line.ingredientId);
    else
        addRef(rows, EntityType::product, line.productId);
}

// The purchase, its lines (those gone since `oldLineIds` as deletes) and, as whole rows, every product and
// ingredient whose stock and buying price the lines changed.
CustomActionOutcome purchaseOutcome(const CustomActionCall& call, const QString& purchaseId,
                                    const std::vector<PurchaseItemInput>& lines,
                                    const QStringList& oldLineIds, const RowRefs& oldItems) {
    CustomActionOutcome outcome = created(purchaseId, EntityType::purchase);
    // With old lines a and b and stored lines b and c, a is reported as deleted. An empty old
    // list, as for a new purchase, can yield no deletes.
    diffChildren(outcome, EntityType::purchaseItem, oldLineIds, purchaseLineIds(call, purchaseId));
    for (const PurchaseItemInput& line : lines) {
        addRef(outcome.refreshed, EntityType::product, line.productId);
        addRef(outcome.refreshed, EntityType::ingredient, line.ingredientId);
    }
    // Covers items the new lines no longer mention. If a purchase of i1 is changed to one of i2,
    // the loop above adds i2 and this adds i1, whose stock changed as well.
    outcome.refreshed.insert(outcome.refreshed.end(), oldItems.begin(), oldItems.end());
    // Taken from the payload on both paths, although PurchaseUpdate has no working turn: an update
    // that sends one gets its row re-read.
    addRef(outcome.refreshed, EntityType::workingTurn, callData(call).optionalText("workingTurnId"));
    return outcome;
}

CustomActionOutcome createPurchase(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const NewPurchase purchase{.items = purchaseLines(call),
                               .notes = data.optionalText("notes"),
                               .supplierId = data.optionalText("supplierId"),
                               .userId = actingUserIdOr(call, "userId"),
                               .workingTurnId = data.optionalText("workingTurnId")};
    const QString id = call.database.purchasesDao().createPurchase(call.connection, purchase);
    // A new purchase has no earlier lines or items, hence the two empty lists.
    return purchaseOutcome(call, id, purchase.items, {}, {});
}

CustomActionOutcome updatePurchase(const CustomActionCall& call) {
    const OperationData data = callData(call);
    // The purchase is named by "id" inside the payload, not by the call's entity id as in the
    // product commands.
    const QString id = data.requiredText("id");
    const PurchaseUpdate update{.id = id,
                                .items = purchaseLines(call),
                                .notes = data.optionalText("notes"),
                                .supplierId = data.optionalText("supplierId")};
    requireStored(call, EntityType::purchase, id);
    QStringList oldLineIds;
    RowRefs oldItems;
    // Must run before updatePurchase: afterwards the former lines and the stock items they pointed
    // to can no longer be read.
    for (const PurchaseItem& line : call.database.purchasesDao().getPurchaseItems(call.connection, id)) {
        oldLineIds.push_back(line.id);
        addStockItem(oldItems, line);
    }
    call.database.purchasesDao().updatePurchase(call.connection, update);
    return purchaseOutcome(call, id, update.items, oldLineIds, oldItems);
}

} // namespace

void addStockMovementActions(CustomActionTable& table) {
    table.add(QStringLiteral("stockMovement"), QStringLiteral("registerMovement"), registerMovement);
}

void addMermaActions(CustomActionTable& table) {
    table.add(QStringLiteral("merma"), QStringLiteral("createMerma"), createMerma);
}

void addReturnActions(CustomActionTable& table) {
    // The command's entity name is "return", while the rows it reports are of type saleReturn.
    table.add(QStringLiteral("return"), QStringLiteral("createReturn"), createReturn);
}

void addPurchaseActions(CustomActionTable& table) {
    const QString purchase = QStringLiteral("purchase");
    table.add(purchase, QStringLiteral("createPurchase"), createPurchase);
    table.add(purchase, QStringLiteral("updatePurchase"), updatePurchase);
}

void addStockActions(CustomActionTable& table) {
    addProductActions(table);
    addIngredientActions(table);
    addStockMovementActions(table);
    addMermaActions(table);
    addReturnActions(table);
    addPurchaseActions(table);
}

} // namespace brixo
