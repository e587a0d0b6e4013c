#pragma once

#include "data/records/records.h"

#include <gtest/gtest.h>

namespace brixo::test {

// The mapping of every table, for the typed tests that hold for each.
using AllRecordTables = ::testing::Types<
    AreasTable, TaxesTable, ProductCategoriesTable, ProductsTable, IngredientsTable, ProductIngredientsTable,
    UsersTable, PermissionsTable, WorkingTurnsTable, CurrenciesTable, CustomersTable, SalesTable,
    SaleItemsTable, CartInstancesTable, CartItemsTable, StockMovementsTable, AppSettingsTable, PurchasesTable,
    PurchaseItemsTable, SaleReturnsTable, SaleReturnItemsTable, SuppliersTable, ExpensesTable,
    ExpenseCategoriesTable, AuditLogsTable, ExchangeRatesTable, PreSalesTable, ComandasTable,
    ComandaItemsTable, UserAreasTable, SyncLogsTable, MermasTable, FixedExpensesTable, PaymentMethodsTable>;

} // namespace brixo::test
