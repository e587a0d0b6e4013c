/*
 * Applies cart commands and reports which cart and lines changed. Most actions are built by two
 * wrappers that check the cart, run a small change function and then re-read the lines: lineAction
 * for edits of one product's line, linesAction for changes that may add or remove lines. Creating
 * a cart and changing its discount report the cart alone. addItem runs a linesAction on the spot
 * and can reserve stock into the same outcome.
 */
#include "network/custom_commands/cart_actions.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/custom_commands/custom_action_support.h"
#include "network/custom_commands/stock_actions.h"

namespace brixo {

namespace {

// SQL promises no order without ORDER BY; rowid gives the lines a definite one.
std::vector<CartItem> cartLines(Connection& connection, const QString& cartInstanceId) {
    return dao::selectRecords<CartItemsTable>(
        connection, QStringLiteral("SELECT * FROM cart_items WHERE cart_instance_id = ? ORDER BY rowid"),
        {cartInstanceId});
}

// The cart the command names; a missing one fails rather than writing lines of no cart.
QString existingCart(const CustomActionCall& call) {
    const QString id = requiredEntityId(call);
    requireRow(call.database.cartDao().getCartInstanceById(call.connection, id).has_value(),
               QStringLiteral("Carrito no encontrado: "), id);
    return id;
}

// The common start of the replies here; the wrappers append the lines to it.
CustomActionOutcome cartOutcome(const QString& cartInstanceId) {
    CustomActionOutcome outcome;
    outcome.result.entityId = cartInstanceId;
    outcome.refreshed.emplace_back(EntityType::cartInstance, cartInstanceId);
    return outcome;
}

// A change of one line: the cart and that line, when it exists.
using LineChange = std::function<void(const CustomActionCall&, const QString& cartInstanceId,
                                      const QString& productId, const OperationData& data)>;

// The change is moved into the returned closure, which the action table keeps and may call many
// times. A call checks the cart first, then reads "productId", so an unknown cart is reported
// ahead of a missing product.
CustomAction lineAction(LineChange change) {
    return [change = std::move(change)](const CustomActionCall& call) {
        const QString cartInstanceId = existingCart(call);
        const OperationData data = callData(call);
        const QString productId = data.requiredText("productId");
        change(call, cartInstanceId, productId, data);
        CustomActionOutcome outcome = cartOutcome(cartInstanceId);
        // Read after the change, so the ids are those now stored. A product with no line in the
        // cart adds nothing, and the reply then names the cart alone.
        for (const CartItem& line : cartLines(call.connection, cartInstanceId))
            if (line.productId == productId)
                outcome.refreshed.emplace_back(EntityType::cartItem, line.id);
        return outcome;
    };
}

// A change that may add or remove lines: the cart, its lines, and the lines it removed as deletes.
using CartChange = std::function<void(const CustomActionCall&, const QString& cartInstanceId)>;

CustomAction linesAction(CartChange change) {
    return [change = std::move(change)](const CustomActionCall& call) {
        const QString cartInstanceId = existingCart(call);
        // Must be taken before the change: a removed line can be recognised only by comparing with
        // the ids that were there. With a and b before and b and c after, a is the removed line.
        const QStringList before = cartLineIds(call.connection, cartInstanceId);
        change(call, cartInstanceId);
        CustomActionOutcome outcome = cartOutcome(cartInstanceId);
        diffChildren(outcome, EntityType::cartItem, before, cartLineIds(call.connection, cartInstanceId));
        return outcome;
    };
}

// With "reserveStock" the line's units are reserved in the same transaction: reserved apart, a client stopped
// between the two commands left them reserved for no line.
CustomActionOutcome addItem(const CustomActionCall& call) {
    const OperationData data = callData(call);
    const QString productId = data.requiredText("productId");
    const qint64 quantity = truncatedInteger(data, "quantity");
    const bool reserving = data.boolean("reserveStock", false);
    // Checked before the cart is touched. The limit holds only when reserving; otherwise a
    // quantity below 1 goes on to the DAO as it is.
    if (reserving && quantity < 1)
        throw PlainError(QStringLiteral("Field quantity must be at least 1 to reserve"));
    // The closure captures productId and quantity by reference, which is sound because it is
    // called at once, within this function. Storing it in the table this way would leave it with
    // dangling references.
    CustomActionOutcome outcome = linesAction([&](const CustomActionCall& c, const QString& id) {
        c.database.cartDao().addItemToCart(c.connection, id, productId, quantity);
    })(call);
    // Follows the cart change because it is handed that change's outcome, so that one reply covers
    // both the cart and the reservation. An exception here leaves the function after the line was
    // written, which is why both must share a transaction.
    if (reserving)
        reserveProductUnits(call, productId, quantity, outcome);
    return outcome;
}

CustomActionOutcome createCartInstance(const CustomActionCall& call) {
    const OperationData data = callData(call);
    // No existingCart check, since the cart is made here and its id comes from the DAO. A missing
    // name is passed as an empty string.
    const QString id = call.database.cartDao().createCartInstance(
        call.connection, data.requiredText("userId"), data.optionalText("name").value_or(QString()));
    return cartOutcome(id);
}

CustomActionOutcome updateInstanceDiscount(const CustomActionCall& call) {
    const QString cartInstanceId = existingCart(call);
    const OperationData data = callData(call);
    // A command with neither field passes no discount type and a value of 0.
    call.database.cartDao().updateCartInstanceDiscount(
        call.connection, cartInstanceId, data.optionalText("discountType"), data.real("discountValue", 0.0));
    return cartOutcome(cartInstanceId);
}

SendStrategy requiredSendStrategy(const OperationData& data) {
    const QString name = data.requiredText("sendStrategy");
    // An unknown name throws instead of falling back to a default strategy.
    const std::optional<SendStrategy> strategy = sendStrategyFromName(name);
    if (!strategy)
        throw PlainError(QStringLiteral("Field sendStrategy is not a send strategy: ") + name);
    return *strategy;
}

} // namespace

// Outside the unnamed namespace because the header offers it to other files; linesAction uses it
// for both its snapshots.
QStringList cartLineIds(Connection& connection, const QString& cartInstanceId) {
    QStringList ids;
    for (const CartItem& line : cartLines(connection, cartInstanceId))
        ids.append(line.id);
    return ids;
}

void addCartActions(CustomActionTable& table) {
    const QString cart = QStringLiteral("cart");
    table.add(cart, QStringLiteral("createCartInstance"), createCartInstance);
    table.add(cart, QStringLiteral("addItem"), addItem);
    // Built with linesAction because the product's line may disappear, and a removed id has to
    // reach the reply as a delete. The product is read inside the change, after the cart was
    // found.
    table.add(cart, QStringLiteral("removeItem"),
              linesAction([](const CustomActionCall& call, const QString& id) {
                  call.database.cartDao().removeItemFromCart(call.connection, id,
                                                             callData(call).requiredText("productId"));
              }));
    // Emptying the cart turns the ids of the first snapshot into deletes, as the second one no
    // longer holds them.
    table.add(cart, QStringLiteral("clearCart"),
              linesAction([](const CustomActionCall& call, const QString& id) {
                  call.database.cartDao().clearCart(call.connection, id);
              }));
    table.add(cart, QStringLiteral("updateInstanceDiscount"), updateInstanceDiscount);
    // The wrapper has already read the product, so the change reads just its own fields from the
    // data it is given.
    table.add(cart, QStringLiteral("updateItemQuantity"),
              lineAction([](const CustomActionCall& call, const QString& id, const QString& productId,
                            const OperationData& data) {
                  call.database.cartDao().updateCartItemQuantity(call.connection, id, productId,
                                                                 truncatedInteger(data, "quantity"));
              }));
    // As with the cart's discount, leaving out both fields passes no type and a value of 0.
    table.add(cart, QStringLiteral("updateItemDiscount"),
              lineAction([](const CustomActionCall& call, const QString& id, const QString& productId,
                            const OperationData& data) {
                  call.database.cartDao().updateCartItemDiscount(call.connection, id, productId,
                                                                 data.optionalText("discountType"),
                                                                 data.real("discountValue", 0.0));
              }));
    // The notes are optional: a command without them passes an empty optional to the DAO and does
    // not fail.
    table.add(cart, QStringLiteral("updateItemNotes"),
              lineAction([](const CustomActionCall& call, const QString& id, const QString& productId,
                            const OperationData& data) {
                  call.database.cartDao().updateCartItemNotes(call.connection, id, productId,
                                                              data.optionalText("notes"));
              }));
    table.add(cart, QStringLiteral("updateItemSendStrategy"),
              lineAction([](const CustomActionCall& call, const QString& id, const QString& productId,
                            const OperationData& data) {
                  // Resolved before the DAO call, so that an unknown strategy stops the command
                  // before the line is written. The product it depends on may be left out.
                  const SendStrategy strategy = requiredSendStrategy(data);
                  call.database.cartDao().updateCartItemSendStrategy(
                      call.connection, id, productId, data.optionalText("dependsOnProductId"), strategy);
              }));
}

} // namespace brixo
