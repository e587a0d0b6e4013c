/*
 * Records sales and answers a sales total. Both writing commands build the sale in
 * createSaleFromPayload and list the rows to re-read in addSaleRows; checkout surrounds that with
 * a stock check, the settling of the pre-sale, the working turn's total, the emptying of the cart
 * and a fresh pre-sale. The steps run on the connection in the call, so they share whatever
 * transaction it is in.
 */
#include "network/custom_commands/sale_actions.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/custom_commands/cart_actions.h"
#include "network/custom_commands/custom_action_support.h"

namespace brixo {

namespace {

std::vector<SaleItemInput> saleLines(const CustomActionCall& call) {
    std::vector<SaleItemInput> lines;
    // Prices, totals and discount amounts left out of a line count as 0.0. The initialiser is
    // positional, so its order must follow SaleItemInput: two neighbouring reals swapped here
    // would still compile.
    for (const OperationData& line : requiredObjects(call, "items"))
        lines.push_back({line.requiredText("productId"), truncatedInteger(line, "quantity"),
                         line.real("price", 0.0), line.real("total", 0.0), line.optionalText("discountType"),
                         line.real("discountValue", 0.0), line.real("discountAmount", 0.0)});
    return lines;
}

// Who served the sale is whoever the command acts for.
QString createSaleFromPayload(const CustomActionCall& call) {
    const OperationData data = callData(call);
    NewSale sale;
    sale.items = saleLines(call);
    // A missing key, a null or an array falls back to an empty breakdown, so fromJson is handed
    // nothing but objects.
    const auto breakdown = call.data->find("taxBreakdown");
    sale.taxBreakdown = breakdown != call.data->end() && breakdown->is_object()
                            ? SaleTaxBreakdown::fromJson(*breakdown)
                            : SaleTaxBreakdown();
    sale.total = requiredReal(data, "total");
    sale.paymentMethod = data.requiredText("paymentMethod");
    sale.amountPaid = requiredReal(data, "amountPaid");
    sale.change = requiredReal(data, "change");
    sale.evidence = data.optionalText("evidence");
    sale.workingTurnId = data.requiredText("workingTurnId");
    sale.servedByUserId = actingUserIdOr(call, "servedByUserId");
    sale.currencyId = data.optionalText("currencyId");
    // A missing rate counts as 1.0, not 0.0 like the other optional numbers, because a factor of 1
    // leaves amounts unchanged.
    sale.exchangeRate = data.real("exchangeRate", 1.0);
    sale.createdAt = data.date("createdAt");
    sale.customerId = data.optionalText("customerId");
    sale.subtotal = data.real("subtotal", 0.0);
    sale.discount = data.real("discount", 0.0);
    sale.discountType = data.optionalText("discountType");
    sale.discountValue = data.real("discountValue", 0.0);
    sale.taxRate = data.real("taxRate", 0.0);
    sale.taxAmount = data.real("taxAmount", 0.0);
    return call.database.salesDao().createSale(call.connection, sale);
}

// Reservations may have taken a product or a recipe ingredient below zero meanwhile.
void requireStock(const CustomActionCall& call) {
    // Without items there is nothing to check here; createSaleFromPayload, which checkout runs
    // next, still asks for them.
    if (!call.data->contains("items"))
        return;
    AppDatabase& db = call.database;
    for (const OperationData& line : requiredObjects(call, "items")) {
        const QString productId = line.requiredText("productId");
        // The sign of the stock is tested, not the line's quantity: a stock of 0 passes for a line
        // of 5 units, while a stock of -1 fails for a line of 1.
        if (!db.productsDao().isStockNonNegative(call.connection, productId))
            throw StateError(QStringLiteral("Stock insuficiente: ") + productId);
        for (const ProductIngredient& recipe :
             db.productsDao().getIngredientsForProduct(call.connection, productId))
            if (!db.ingredientsDao().isStockNonNegative(call.connection, recipe.ingredientId))
                throw StateError(QStringLiteral("Stock insuficiente: ") + recipe.ingredientId);
    }
}

void addSaleRows(const CustomActionCall& call, CustomActionOutcome& outcome) {
    // The caller must have set entityId already, as it is dereferenced unchecked.
    const QString saleId = *outcome.result.entityId;
    addRef(outcome.refreshed, EntityType::sale, saleId);
    // The payload carries no ids for the sale's lines, so they are read back from the stored sale;
    // the products below come from the payload.
    for (const SaleItem& line : call.database.salesDao().getSaleItems(call.connection, saleId))
        outcome.refreshed.emplace_back(EntityType::saleItem, line.id);
    for (const Json& line : call.data->at("items"))
        addRef(outcome.refreshed, EntityType::product, textOf(line, "productId"));
    addRef(outcome.refreshed, EntityType::workingTurn, textOf(*call.data, "workingTurnId"));
    addRef(outcome.refreshed, EntityType::preSale, textOf(*call.data, "preSaleId"));
    addRef(outcome.refreshed, EntityType::cartInstance, textOf(*call.data, "cartInstanceId"));
}

CustomActionOutcome createSale(const CustomActionCall& call) {
    CustomActionOutcome outcome;
    outcome.result.entityId = createSaleFromPayload(call);
    addSaleRows(call, outcome);
    return outcome;
}

CustomActionOutcome checkout(const CustomActionCall& call) {
    const OperationData data = callData(call);
    AppDatabase& db = call.database;
    const QString preSaleId = data.requiredText("preSaleId");
    const QString cartInstanceId = data.requiredText("cartInstanceId");
    // Taken before clearCart, since afterwards the old line ids could no longer be found for the
    // comparison at the end.
    const QStringList cartLinesBefore = cartLineIds(call.connection, cartInstanceId);
    // Comes ahead of the first write, so short stock throws before this command has changed a row.
    requireStock(call);
    const QString saleId = createSaleFromPayload(call);
    db.preSalesDao().markAsPaid(call.connection, preSaleId, saleId);
    db.workingTurnsDao().updateWorkingTurnSales(call.connection, data.requiredText("workingTurnId"),
                                                requiredReal(data, "total"));
    db.cartDao().clearCart(call.connection, cartInstanceId);
    // Opened for the same cart once the old pre-sale is paid and the cart cleared; its id goes
    // back to the caller as newPreSaleId.
    const QString newPreSaleId = db.preSalesDao().createPreSale(call.connection, cartInstanceId);

    CustomActionOutcome outcome;
    outcome.result.entityId = saleId;
    outcome.result.data = Json{{"newPreSaleId", newPreSaleId.toStdString()}};
    addSaleRows(call, outcome);
    addRef(outcome.refreshed, EntityType::preSale, newPreSaleId);
    // Compares the cart's lines before and after: with a and b before and none now, both are
    // reported as deleted.
    diffChildren(outcome, EntityType::cartItem, cartLinesBefore,
                 cartLineIds(call.connection, cartInstanceId));
    return outcome;
}

CustomActionOutcome totalSalesByDateRange(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const ReportRange range{requiredDate(data, "start"), requiredDate(data, "end")};
    const SalesSummary summary = call.database.salesDao().getSalesSummary(call.connection, range);
    CustomActionOutcome outcome;
    outcome.result.data = Json{{"total", summary.totalSales}};
    return outcome;
}

} // namespace

void addSaleActions(CustomActionTable& table) {
    const QString sale = QStringLiteral("sale");
    table.add(sale, QStringLiteral("createSale"), createSale);
    table.add(sale, QStringLiteral("checkout"), checkout);
    table.add(sale, QStringLiteral("getTotalSalesByDateRange"), totalSalesByDateRange);
}

} // namespace brixo
