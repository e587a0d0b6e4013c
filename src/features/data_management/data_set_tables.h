#pragma once

#include "features/data_management/data_set.h"

#include <QCoroTask>
#include <QString>
#include <vector>

namespace brixo {

class AppLocalizations;
class RepositoryProviders;
struct Area;
struct AuditLog;
struct Comanda;
struct Currency;
struct Customer;
struct ExchangeRate;
struct Expense;
struct ExpenseCategory;
struct FixedExpense;
struct Ingredient;
struct Merma;
struct PaymentMethodModel;
struct Product;
struct ProductCategory;
struct Purchase;
struct SaleReturn;
struct StockMovement;
struct Supplier;
struct TransactionItem;
struct User;
struct WorkingTurn;

// The data sets' keys in screen order; each is also the audit entity type of its export.
[[nodiscard]] const std::vector<QString>& dataSetKeys();

// Reads one data set through the repositories of the PC's operation mode; keyed headers and labels take
// the current language. An unknown key or a failing read throws.
[[nodiscard]] QCoro::Task<DataSet> readDataSet(QString key, RepositoryProviders& repositories);

// The tables of the records as read, one row per record in the order given.
[[nodiscard]] DataSet productsDataSet(const std::vector<Product>& products,
                                      const std::vector<ProductCategory>& categories);
[[nodiscard]] DataSet ingredientsDataSet(const std::vector<Ingredient>& ingredients);
[[nodiscard]] DataSet stockMovementsDataSet(const std::vector<StockMovement>& movements);
[[nodiscard]] DataSet mermasDataSet(const std::vector<Merma>& mermas);
[[nodiscard]] DataSet returnsDataSet(const std::vector<SaleReturn>& returns);
[[nodiscard]] DataSet purchasesDataSet(const std::vector<Purchase>& purchases);
[[nodiscard]] DataSet transactionsDataSet(const std::vector<TransactionItem>& transactions);
[[nodiscard]] DataSet workingTurnsDataSet(const std::vector<WorkingTurn>& turns);
[[nodiscard]] DataSet auditLogsDataSet(const std::vector<AuditLog>& entries);
[[nodiscard]] DataSet comandasDataSet(const std::vector<Comanda>& comandas);
[[nodiscard]] DataSet usersDataSet(const std::vector<User>& users);
[[nodiscard]] DataSet customersDataSet(const std::vector<Customer>& customers);
[[nodiscard]] DataSet suppliersDataSet(const std::vector<Supplier>& suppliers);
[[nodiscard]] DataSet areasDataSet(const std::vector<Area>& areas);
[[nodiscard]] DataSet expensesDataSet(const std::vector<Expense>& expenses);
[[nodiscard]] DataSet fixedExpensesDataSet(const std::vector<FixedExpense>& expenses);
[[nodiscard]] DataSet expenseCategoriesDataSet(const std::vector<ExpenseCategory>& categories);
[[nodiscard]] DataSet productCategoriesDataSet(const std::vector<ProductCategory>& categories);
[[nodiscard]] DataSet paymentMethodsDataSet(const std::vector<PaymentMethodModel>& methods);
[[nodiscard]] DataSet currenciesDataSet(const std::vector<Currency>& currencies);
[[nodiscard]] DataSet exchangeRatesDataSet(const std::vector<ExchangeRate>& rates);

} // namespace brixo
