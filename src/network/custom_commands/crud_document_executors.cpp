// The CRUD executors of sales and their lines, working turns, expenses, purchases, returns and stock
// movements.

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "network/custom_commands/crud_data.h"
#include "network/custom_commands/crud_executor_shapes.h"

#include <cmath>
#include <type_traits>

namespace brixo::crud {

namespace {

// The discount of a sale or line is written only when the data carries it.
template <class Companion> void discountOf(Companion& row, const CrudData& data) {
    // Tests the key itself instead of using set(), so even a new row leaves these columns unset
    // when the keys are missing. A null type clears the type, and a null value becomes 0.0.
    if (data.contains("discountType"))
        row.discountType = data.read().optionalText("discountType");
    if (data.contains("discountValue"))
        row.discountValue = data.read().real("discountValue", 0.0);
}

SalesCompanion saleOf(const CrudData& data, const std::optional<ActingUser>& user) {
    SalesCompanion row;
    // Walks pairs of column and key, since these seven amounts share one type and the same default
    // of 0.0. The exchange rate stays out of the list because its default is 1.0.
    for (auto [column, key] : {std::pair{&row.total, "total"},
                               {&row.amountPaid, "amountPaid"},
                               {&row.change, "change"},
                               {&row.subtotal, "subtotal"},
                               {&row.discount, "discount"},
                               {&row.taxRate, "taxRate"},
                               {&row.taxAmount, "taxAmount"}})
        data.real(*column, key);
    data.real(row.exchangeRate, "exchangeRate", 1.0);
    data.set(row.paymentMethod, "paymentMethod",
             [&] { return data.read().optionalText("paymentMethod").value_or(QString()); });
    data.optionalText(row.evidence, "evidence");
    data.optionalText(row.currencyId, "currencyId");
    data.optionalText(row.customerId, "customerId");
    // With an acting user, a new sale is put in that user's name whatever the data says, and a
    // stored sale keeps its server.
    data.actor(row.servedByUserId, "servedByUserId", user);
    data.text(row.workingTurnId, "workingTurnId");
    // Three outcomes: a missing key leaves the column unset, a null clears it, and an object is
    // parsed. Anything else fails before parsing.
    if (const Json* breakdown = data.find("taxBreakdown")) {
        if (!breakdown->is_null() && !breakdown->is_object())
            throw PlainError(QStringLiteral("Field taxBreakdown is not a map"));
        row.taxBreakdown =
            breakdown->is_null() ? std::nullopt : std::optional(SaleTaxBreakdown::fromJson(*breakdown));
    }
    // Missing is fine, but a present null fails, because requiredReal accepts only a number.
    if (data.contains("returnedTotal"))
        row.returnedTotal = data.requiredReal("returnedTotal");
    discountOf(row, data);
    // Left unset when missing, even for a new sale; a present null gives the current time.
    if (data.contains("createdAt"))
        row.createdAt = data.dateOrNow("createdAt");
    return row;
}

SaleItemsCompanion saleItemOf(const CrudData& data) {
    SaleItemsCompanion row;
    data.text(row.saleId, "saleId");
    // The column is nullable but the data must name a product whenever it is written, so the text
    // is required first and then wrapped.
    data.set(row.productId, "productId",
             [&] { return std::optional(data.read().requiredText("productId")); });
    data.whole(row.quantity, "quantity");
    data.real(row.price, "price");
    data.real(row.total, "total");
    // Follows the rule of returnedTotal for a null, then truncates: 2.9 becomes 2.
    if (data.contains("returnedQuantity"))
        row.returnedQuantity = qint64(std::trunc(data.requiredReal("returnedQuantity")));
    discountOf(row, data);
    if (data.contains("discountAmount"))
        row.discountAmount = data.read().real("discountAmount", 0.0);
    return row;
}

// Only the columns whose keys are present, new turn or stored one. The opening user is the acting user of
// a new turn and stays as stored afterwards; a closing user is the acting user.
WorkingTurnsCompanion workingTurnOf(const Json& json, bool stored, const std::optional<ActingUser>& user) {
    // Passing true makes set() go by the keys alone, for a new turn too. The real state of the row
    // comes in through the stored parameter.
    const CrudData data(json, true);
    const OperationData& read = data.read();
    WorkingTurnsCompanion row;
    // With an acting user and a stored turn neither branch runs, so the opener is kept. Without an
    // acting user the data decides: "openedByUserId" first, then "userId" when the former is
    // missing or null.
    if (user && !stored)
        row.openedByUserId = user->id;
    else if (!user && (data.contains("openedByUserId") || data.contains("userId")))
        row.openedByUserId =
            read.has("openedByUserId") ? read.requiredText("openedByUserId") : read.requiredText("userId");
    // The data only says whether the turn has a closer. With acting user u2, a value of "u9"
    // stores u2, while a null clears the column; without an acting user "u9" is stored.
    if (data.contains("closedByUserId")) {
        const std::optional<QString> closedBy = read.optionalText("closedByUserId");
        row.closedByUserId = closedBy && user ? std::optional(user->id) : closedBy;
    }
    // A turn's start may not be null, so a present null fails; a null end is allowed and clears
    // the column.
    data.set(row.startTime, "startTime", [&] { return data.requiredDate("startTime"); });
    data.set(row.endTime, "endTime", [&] { return read.date("endTime"); });
    data.real(row.initialCash, "initialCash");
    data.real(row.accumulatedSales, "accumulatedSales");
    // Keeps a null as null, so that a turn with no declared cash differs from one that declared 0.
    data.set(row.declaredCash, "declaredCash", [&] {
        return read.has("declaredCash") ? std::optional(read.real("declaredCash", 0.0)) : std::nullopt;
    });
    data.optionalText(row.notes, "notes");
    return row;
}

// The acting user is ignored, and the parameter is there only to fit the call made by upsert. The
// expense belongs to the user named in the data.
ExpensesCompanion expenseOf(const CrudData& data, const std::optional<ActingUser>&) {
    ExpensesCompanion row;
    // A missing category on a new row, or a null on either kind, becomes "Otro".
    data.set(row.category, "category",
             [&] { return data.read().optionalText("category").value_or(QStringLiteral("Otro")); });
    data.text(row.description, "description");
    data.real(row.amount, "amount");
    data.text(row.userId, "userId");
    data.date(row.createdAt, "createdAt");
    return row;
}

// The purchase's user follows the acting user rule; the supplier, notes and turn may be null.
PurchasesCompanion purchaseOf(const CrudData& data, const std::optional<ActingUser>& user) {
    PurchasesCompanion row;
    data.optionalText(row.supplierId, "supplierId");
    data.optionalText(row.notes, "notes");
    data.optionalText(row.workingTurnId, "workingTurnId");
    data.real(row.total, "total");
    data.actor(row.userId, "userId", user);
    data.date(row.createdAt, "createdAt");
    return row;
}

// Both references are nullable and neither is checked here, so a line may name an ingredient, a
// product or neither.
PurchaseItemsCompanion purchaseItemOf(const CrudData& data, const std::optional<ActingUser>&) {
    PurchaseItemsCompanion row;
    data.text(row.purchaseId, "purchaseId");
    data.optionalText(row.ingredientId, "ingredientId");
    data.optionalText(row.productId, "productId");
    data.real(row.quantity, "quantity");
    data.real(row.unitaryPriceBuy, "unitaryPriceBuy");
    data.real(row.total, "total");
    return row;
}

SaleReturnsCompanion saleReturnOf(const CrudData& data, const std::optional<ActingUser>& user) {
    SaleReturnsCompanion row;
    data.text(row.saleId, "saleId");
    data.actor(row.userId, "userId", user);
    // No reason means other, but a name that is no ReturnReason fails instead of falling back.
    data.set(row.reason, "reason", [&] { return data.enumeration("reason", ReturnReason::other); });
    data.optionalText(row.notes, "notes");
    data.real(row.total, "total");
    data.date(row.createdAt, "createdAt");
    return row;
}

SaleReturnItemsCompanion saleReturnItemOf(const CrudData& data, const std::optional<ActingUser>&) {
    SaleReturnItemsCompanion row;
    data.text(row.returnId, "returnId");
    data.text(row.saleItemId, "saleItemId");
    // Returned quantities are whole, truncated toward zero, and 0 when a new line lacks the key.
    data.whole(row.quantity, "quantity");
    return row;
}

StockMovementsCompanion stockMovementOf(const CrudData& data, const std::optional<ActingUser>& user) {
    StockMovementsCompanion row;
    // A new row without the key counts as a product movement, and below as an adjustment. Unknown
    // names fail for both.
    data.set(row.entityType, "entityType",
             [&] { return data.enumeration("entityType", StockEntityType::product); });
    data.text(row.entityId, "entityId");
    data.set(row.movementType, "movementType",
             [&] { return data.enumeration("movementType", MovementType::adjustment); });
    // Keeps its fraction, since a movement may concern an ingredient.
    data.real(row.quantity, "quantity");
    data.optionalText(row.reason, "reason");
    data.actor(row.userId, "userId", user);
    data.optionalText(row.workingTurnId, "workingTurnId");
    data.date(row.createdAt, "createdAt");
    return row;
}

// The upsert shape: the row named by data "id", read onto the stored row when there is one.
template <class Fill, class Write> auto upsert(Fill fill, Write write) {
    // Copies fill and write into the lambda, because it is called long after this function has
    // returned. The operation is unused: whether the row exists decides, not the operation type.
    return [fill, write](Connection& connection, const Operation&, const Json& json,
                         const ActingUserContext& actingUser) {
        // Data without an id writes nothing.
        const std::optional<QString> id = dataId(json);
        if (!id)
            return;
        using Companion = std::invoke_result_t<Fill, const CrudData&, const std::optional<ActingUser>&>;
        // Must come before fill, which needs to know whether missing keys mean "keep" or
        // "default".
        const CrudData data(json, dao::rowExists(connection, Companion::table(), *id));
        Companion row = fill(data, actingUser.actingUser());
        row.id = *id;
        // Hands on the answer of the lookup, so the writer need not query again.
        write(connection, row, data.ontoStoredRow());
    };
}

// A new row through the DAO's upsert, a stored one with its present columns only.
template <class Dao, class Companion>
auto upsertWith(const Dao& dao, void (Dao::*write)(Connection&, const Companion&) const) {
    // Holds the DAO by reference, so it must outlive the lambda; the method pointer is copied.
    return [&dao, write](Connection& connection, const Companion& row, bool stored) {
        if (stored)
            writeOntoStoredRow(connection, row);
        else
            (dao.*write)(connection, row);
    };
}

template <class Dao> auto deleteWith(const Dao& dao, int (Dao::*remove)(Connection&, const QString&) const) {
    // Drops the int the DAO method returns, so the result of the delete is not passed on to the
    // caller.
    return [&dao, remove](Connection& connection, const QString& id) { (dao.*remove)(connection, id); };
}

// Stands apart from upsert because workingTurnOf takes the raw JSON and the stored flag. Its
// CrudData is built with true in each case, so ontoStoredRow() could not tell a new turn from a
// stored one.
void writeWorkingTurn(const WorkingTurnsDao& turns, Connection& connection, const Json& json,
                      const ActingUserContext& actingUser) {
    const std::optional<QString> id = dataId(json);
    if (!id)
        return;
    // Looked up before filling, since the flag decides whether the opening user may be set.
    const bool stored = dao::rowExists(connection, WorkingTurnsCompanion::table(), *id);
    WorkingTurnsCompanion row = workingTurnOf(json, stored, actingUser.actingUser());
    row.id = *id;
    if (stored)
        writeOntoStoredRow(connection, row);
    else
        turns.upsertWorkingTurn(connection, row);
}

} // namespace

// Registers the delete and write callbacks for the documents. The helpers keep references to the
// DAOs, so those must live as long as the registered callbacks.
void addDocumentExecutors(DatabaseOperations& operations, AppDatabase& database) {
    const SalesDao& sales = database.salesDao();
    const WorkingTurnsDao& turns = database.workingTurnsDao();
    const ExpensesDao& expenses = database.expensesDao();
    const PurchasesDao& purchases = database.purchasesDao();
    const ReturnsDao& returns = database.returnsDao();
    const StockMovementsDao& movements = database.stockMovementsDao();

    operations.setApplier(
        EntityType::sale,
        applier(deleteWith(sales, &SalesDao::deleteSale),
                upsert(saleOf, [&sales](Connection& c, const SalesCompanion& row, bool stored) {
                    if (stored)
                        sales.updateSale(c, row);
                    else
                        sales.insertSale(c, row);
                })));
    // The lambda adapts saleItemOf, which needs no acting user, to the two arguments upsert
    // passes.
    operations.setApplier(EntityType::saleItem,
                          applier(deleteWith(sales, &SalesDao::deleteSaleItem),
                                  upsert([](const CrudData& data,
                                            const std::optional<ActingUser>&) { return saleItemOf(data); },
                                         upsertWith(sales, &SalesDao::upsertSaleItem))));
    // Uses writeWorkingTurn directly in place of the upsert shape.
    operations.setApplier(EntityType::workingTurn,
                          applier(deleteWith(turns, &WorkingTurnsDao::deleteWorkingTurn),
                                  [&turns](Connection& c, const Operation&, const Json& data,
                                           const ActingUserContext& actingUser) {
                                      writeWorkingTurn(turns, c, data, actingUser);
                                  }));
    // From here on the plain shape is enough: upsert reads the row, and upsertWith picks between
    // the DAO's upsert and a write of the present columns.
    operations.setApplier(EntityType::expense,
                          applier(deleteWith(expenses, &ExpensesDao::deleteExpense),
                                  upsert(expenseOf, upsertWith(expenses, &ExpensesDao::upsertExpense))));
    operations.setApplier(EntityType::purchase,
                          applier(deleteWith(purchases, &PurchasesDao::deletePurchase),
                                  upsert(purchaseOf, upsertWith(purchases, &PurchasesDao::upsertPurchase))));
    operations.setApplier(
        EntityType::purchaseItem,
        applier(deleteWith(purchases, &PurchasesDao::deletePurchaseItem),
                upsert(purchaseItemOf, upsertWith(purchases, &PurchasesDao::upsertPurchaseItem))));
    operations.setApplier(EntityType::saleReturn,
                          applier(deleteWith(returns, &ReturnsDao::deleteSaleReturn),
                                  upsert(saleReturnOf, upsertWith(returns, &ReturnsDao::upsertSaleReturn))));
    operations.setApplier(
        EntityType::saleReturnItem,
        applier(deleteWith(returns, &ReturnsDao::deleteSaleReturnItem),
                upsert(saleReturnItemOf, upsertWith(returns, &ReturnsDao::upsertSaleReturnItem))));
    operations.setApplier(
        EntityType::stockMovement,
        applier(deleteWith(movements, &StockMovementsDao::deleteMovement),
                upsert(stockMovementOf, upsertWith(movements, &StockMovementsDao::upsertMovement))));
}

} // namespace brixo::crud
