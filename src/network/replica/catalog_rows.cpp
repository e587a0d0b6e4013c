/*
 * Writes users, working turns, products, ingredients, currencies, sales and sale lines from JSON
 * rows into the replica. A row without an id is ignored. Users, products, ingredients, currencies
 * and sales are looked up by id first, to choose between the DAO's update and its insert; turns
 * and sale lines go to a single DAO upsert. Columns set under a containsKey test stay out of the
 * write when the key is missing, while the others take the fallback given here. Lookup and write
 * share the store's connection, and so the caller's transaction.
 */
#include "data/app_database/app_database.h"
#include "network/commands/operation_data.h"
#include "network/replica/replica_rows.h"
#include "network/replica/replica_support.h"

namespace brixo::replica {

// The stored user is read up front because it decides two things: which creation time to fall back
// on, and whether the DAO updates or creates. A row without a role gives a cashier.
void upsertUser(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    const UsersDao& users = store.database.usersDao();
    const std::optional<User> stored = users.getUserById(store.connection, *id);
    // Taken once, so that a new user sent without times gets the same value for createdAt and
    // updatedAt.
    const QDateTime now = QDateTime::currentDateTime();
    UsersCompanion user{.id = *id,
                        .name = fields.requiredText("name"),
                        .role = fields.enumName<UserRole>("role").value_or(UserRole::cashier)};
    // The stored hash as received; without one a stored user keeps its own.
    if (fields.containsKey("password"))
        user.password = fields.requiredText("password");
    if (fields.containsKey("avatarPath"))
        user.avatarPath = fields.optionalText("avatarPath");
    // The date sent wins, then the stored one, then the current time. A user created on 1 March
    // and changed on 5 June by a row without dates keeps 1 March here and gets 5 June as
    // updatedAt.
    user.createdAt = fields.lenientDate("createdAt").value_or(stored ? stored->createdAt : now);
    user.updatedAt = fields.containsKey("updatedAt") ? fields.lenientDate("updatedAt") : std::optional(now);
    // The modules travel beside the companion rather than in it, and both DAO calls below receive
    // them.
    const std::vector<BrixoModules> modules = fields.modules("modules");
    if (stored) {
        users.updateUserFromSync(store.connection, user, modules);
    } else {
        if (!user.password.present())
            user.password = QString();
        users.createUserFromSync(store.connection, user, modules);
    }
}

// Only the keys sent are written: the server reports a closing or a sales total with a few of them, and a
// stored turn keeps the rest. A new turn needs its opening user, start time and initial cash.
void upsertWorkingTurn(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    WorkingTurnsCompanion turn{.id = *id};
    // The opening user may arrive under either key, and openedByUserId wins when it holds a value.
    // With openedByUserId null and userId "u7" the turn gets "u7". When neither key is sent the
    // column is left out of the write.
    if (fields.containsKey("openedByUserId") || fields.containsKey("userId"))
        turn.openedByUserId = fields.has("openedByUserId") ? fields.requiredText("openedByUserId")
                                                           : fields.requiredText("userId");
    if (fields.containsKey("closedByUserId"))
        turn.closedByUserId = fields.optionalText("closedByUserId");
    if (fields.containsKey("startTime")) {
        const std::optional<QDateTime> start = fields.strictDate("startTime");
        // A start time may be left out but not emptied: once the key is sent it must give a date.
        // fail has to leave the function here, since the next statement dereferences start.
        if (!start)
            fields.fail("startTime", "is required");
        turn.startTime = *start;
    }
    // A null end time is written as empty, which is not the same as leaving the key out and
    // keeping the stored one.
    if (fields.containsKey("endTime"))
        turn.endTime = fields.strictDate("endTime");
    if (fields.containsKey("initialCash"))
        turn.initialCash = fields.real("initialCash", 0.0);
    if (fields.containsKey("accumulatedSales"))
        turn.accumulatedSales = fields.real("accumulatedSales", 0.0);
    // Null and zero mean different things here: null writes no declared amount, 0 writes a
    // declared amount of zero. Without the has test, real would turn the null into its fallback of
    // 0.0.
    if (fields.containsKey("declaredCash"))
        turn.declaredCash =
            fields.has("declaredCash") ? std::optional(fields.real("declaredCash", 0.0)) : std::nullopt;
    if (fields.containsKey("notes"))
        turn.notes = fields.optionalText("notes");
    store.database.workingTurnsDao().upsertWorkingTurn(store.connection, turn);
}

// Expects a whole product: only the pictures are tested for their key here. A row with just id,
// name and code would set a stored stock of 12 to 0 and clear the description, area, tax and
// category.
void upsertProduct(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    ProductsCompanion product{.id = *id,
                              .name = fields.requiredText("name"),
                              .code = fields.requiredText("code"),
                              .unitaryPriceBuy = fields.real("unitaryPriceBuy", 0.0),
                              .unitaryPriceSell = fields.real("unitaryPriceSell", 0.0),
                              .stock = fields.integer("stock", 0),
                              .stockMin = fields.integer("stockMin", 0),
                              .description = fields.optionalText("description")};
    // Query rows leave the pictures out: a change without them keeps the stored ones.
    if (fields.containsKey("images"))
        product.images = fields.images("images");
    product.areaId = fields.optionalText("areaId");
    product.taxId = fields.optionalText("taxId");
    product.categoryId = fields.optionalText("categoryId");
    product.active = fields.boolean("active", true);
    // The date reader is passed as a member pointer, so the shared helper reads the times of this
    // row with lenientDate.
    setServerTimes(product, fields, &OperationData::lenientDate);
    const ProductsDao& products = store.database.productsDao();
    if (products.getProductById(store.connection, *id))
        products.updateProduct(store.connection, product);
    else
        products.createProduct(store.connection, product);
}

// Follows the same pattern as upsertProduct, but stock and minimum are real numbers, so an
// ingredient can hold 0.5 of its unit where a product counts whole pieces.
void upsertIngredient(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    IngredientsCompanion ingredient{.id = *id,
                                    .name = fields.requiredText("name"),
                                    .code = fields.requiredText("code"),
                                    .unitaryPriceBuy = fields.real("unitaryPriceBuy", 0.0),
                                    .stock = fields.real("stock", 0.0),
                                    .stockMin = fields.real("stockMin", 0.0),
                                    .description = fields.optionalText("description")};
    // A missing key keeps the stored pictures, as for products.
    if (fields.containsKey("images"))
        ingredient.images = fields.images("images");
    // A row that gives no unit is counted by the piece.
    ingredient.unit = fields.enumName<UnitType>("unit").value_or(UnitType::piece);
    setServerTimes(ingredient, fields, &OperationData::lenientDate);
    const IngredientsDao& ingredients = store.database.ingredientsDao();
    if (ingredients.getById(store.connection, *id))
        ingredients.updateIngredient(store.connection, ingredient);
    else
        ingredients.createIngredient(store.connection, ingredient);
}

// Writes all the columns it knows on each call, so a row must be complete. A missing rate becomes
// 1.0, which leaves amounts unchanged when multiplied or divided by it; 0 would not.
void upsertCurrency(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    const CurrenciesCompanion currency{.id = *id,
                                       .code = fields.requiredText("code"),
                                       .name = fields.requiredText("name"),
                                       .exchangeRate = fields.real("exchangeRate", 1.0),
                                       .symbol = fields.optionalText("symbol").value_or(QStringLiteral("$")),
                                       .isBase = fields.boolean("isBase", false)};
    const CurrenciesDao& currencies = store.database.currenciesDao();
    if (currencies.getCurrencyById(store.connection, *id))
        currencies.updateCurrency(store.connection, currency);
    else
        currencies.createCurrency(store.connection, currency);
}

// The amounts are stored as received and not recomputed or checked against each other. A missing
// payment method becomes an empty string, not null.
void upsertSale(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    SalesCompanion sale{.id = *id,
                        .subtotal = fields.real("subtotal", 0.0),
                        .discount = fields.real("discount", 0.0),
                        .discountType = fields.optionalText("discountType"),
                        .discountValue = fields.real("discountValue", 0.0),
                        .taxRate = fields.real("taxRate", 0.0),
                        .taxAmount = fields.real("taxAmount", 0.0),
                        .total = fields.real("total", 0.0),
                        .paymentMethod = fields.optionalText("paymentMethod").value_or(QString()),
                        .amountPaid = fields.real("amountPaid", 0.0),
                        .change = fields.real("change", 0.0),
                        .evidence = fields.optionalText("evidence")};
    // Without the key the column stays out of the write, so an update does not move the sale to
    // the current time. A key that gives no date falls back to that time.
    if (fields.containsKey("createdAt"))
        sale.createdAt = fields.lenientDate("createdAt").value_or(QDateTime::currentDateTime());
    // Required, which is why the snapshot order in client_database_operations.cpp loads working
    // turns before sales.
    sale.workingTurnId = fields.requiredText("workingTurnId");
    sale.currencyId = fields.optionalText("currencyId");
    sale.exchangeRate = fields.real("exchangeRate", 1.0);
    sale.customerId = fields.optionalText("customerId");
    sale.servedByUserId = fields.optionalText("servedByUserId");
    // Three cases: no key leaves the column out, so a stored 40.0 survives; null is refused; a
    // number is written. Falling back to 0.0 for a missing key would wipe out returns already
    // recorded.
    if (fields.containsKey("returnedTotal")) {
        if (!fields.has("returnedTotal"))
            fields.fail("returnedTotal", "is required");
        sale.returnedTotal = fields.real("returnedTotal", 0.0);
    }
    // Null clears the breakdown and an object is parsed. Anything else, such as a list or a
    // string, is refused before fromJson sees it.
    if (fields.containsKey("taxBreakdown")) {
        const Json& breakdown = row.at("taxBreakdown");
        if (!breakdown.is_null() && !breakdown.is_object())
            fields.fail("taxBreakdown", "is not an object");
        sale.taxBreakdown =
            breakdown.is_null() ? std::nullopt : std::optional(SaleTaxBreakdown::fromJson(breakdown));
    }
    const SalesDao& sales = store.database.salesDao();
    if (sales.getSaleById(store.connection, *id))
        sales.updateSale(store.connection, sale);
    else
        sales.insertSale(store.connection, sale);
}

// The sale is required but the product is not, so a line can exist without a product. A missing
// quantity counts as 0 here, unlike a cart line, where it counts as 1.
void upsertSaleItem(const ReplicaStore& store, const Json& row) {
    const OperationData fields(row);
    const std::optional<QString> id = fields.optionalText("id");
    if (!id)
        return;
    SaleItemsCompanion line{.id = *id,
                            .saleId = fields.requiredText("saleId"),
                            .productId = fields.optionalText("productId"),
                            .quantity = fields.integer("quantity", 0),
                            .price = fields.real("price", 0.0),
                            .total = fields.real("total", 0.0),
                            .discountType = fields.optionalText("discountType"),
                            .discountValue = fields.real("discountValue", 0.0),
                            .discountAmount = fields.real("discountAmount", 0.0)};
    // Same rule as returnedTotal on the sale: without the key a stored 2 stays 2, and null is
    // refused instead of being read as 0.
    if (fields.containsKey("returnedQuantity")) {
        if (!fields.has("returnedQuantity"))
            fields.fail("returnedQuantity", "is required");
        line.returnedQuantity = fields.integer("returnedQuantity", 0);
    }
    store.database.salesDao().upsertSaleItem(store.connection, line);
}

} // namespace brixo::replica
