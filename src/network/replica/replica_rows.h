#pragma once

#include "data/records/json_value.h"

namespace brixo {

class AppDatabase;
class Connection;

// Where a replica rule writes: the database's DAOs on the worker's connection.
struct ReplicaStore {
    AppDatabase& database;
    Connection& connection;
};

// The row readers: each reads one entity map of the server (a snapshot row or a change's data) and writes
// that row, or nothing when the map has no "id" (or, for a recipe line, no product and ingredient). A
// value of the wrong kind fails the row.
namespace replica {

// Reference data.
void upsertProductIngredient(const ReplicaStore& store, const Json& row);
void upsertAuditLogRow(const ReplicaStore& store, const Json& row);
void upsertExchangeRate(const ReplicaStore& store, const Json& row);
void upsertProductCategory(const ReplicaStore& store, const Json& row);
void upsertExpenseCategory(const ReplicaStore& store, const Json& row);
void upsertPaymentMethod(const ReplicaStore& store, const Json& row);
void upsertTax(const ReplicaStore& store, const Json& row);
void upsertFixedExpense(const ReplicaStore& store, const Json& row);
void upsertArea(const ReplicaStore& store, const Json& row);
void upsertSupplier(const ReplicaStore& store, const Json& row);
void upsertCustomer(const ReplicaStore& store, const Json& row);
void upsertUserAreaRow(const ReplicaStore& store, const Json& row);

// Catalogue, users, turns and sales.
void upsertUser(const ReplicaStore& store, const Json& row);
void upsertWorkingTurn(const ReplicaStore& store, const Json& row);
void upsertProduct(const ReplicaStore& store, const Json& row);
void upsertIngredient(const ReplicaStore& store, const Json& row);
void upsertCurrency(const ReplicaStore& store, const Json& row);
void upsertSale(const ReplicaStore& store, const Json& row);
void upsertSaleItem(const ReplicaStore& store, const Json& row);

// Documents.
void upsertMerma(const ReplicaStore& store, const Json& row);
void upsertStockMovement(const ReplicaStore& store, const Json& row);
void upsertSaleReturn(const ReplicaStore& store, const Json& row);
void upsertSaleReturnItem(const ReplicaStore& store, const Json& row);
void upsertPurchase(const ReplicaStore& store, const Json& row);
void upsertPurchaseItem(const ReplicaStore& store, const Json& row);
void upsertExpense(const ReplicaStore& store, const Json& row);

// Carts, pre-sales and comandas.
void upsertCartInstanceRow(const ReplicaStore& store, const Json& row);
void upsertCartItemRow(const ReplicaStore& store, const Json& row);
void upsertPreSaleRow(const ReplicaStore& store, const Json& row);
void upsertComandaRow(const ReplicaStore& store, const Json& row);
// A change that names only some keys of a stored comanda (a status step, a priority, a cancellation): those
// columns, and updated-at at the apply time unless sent. Fails when the replica has no such comanda.
void updateComandaColumns(const ReplicaStore& store, const Json& row);
void upsertComandaItemRow(const ReplicaStore& store, const Json& row);

} // namespace replica
} // namespace brixo
