#pragma once

#include "data/daos/stock_item_name.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <tuple>

namespace brixo {

class AppDatabase;
class CommandGatewayProvider;
class OperationModeHolder;
class RemoteQueryManagerProvider;
struct RemoteContext;
class SyncInterceptor;

class AppSettingRepository;
class AreasRepository;
class AuditLogRepository;
class ComandasRepository;
class CurrencyRepository;
class CustomerRepository;
class ExchangeRateRepository;
class ExpenseCategoryRepository;
class ExpenseRepository;
class FixedExpenseRepository;
class IngredientRepository;
class PaymentMethodRepository;
class ProductCategoryRepository;
class ProductRepository;
class SalesRepository;
class SupplierRepository;
class TaxRepository;
class UsersRepository;
class WorkingTurnRepository;
// Stock documents.
class MermaRepository;
class PurchaseRepository;
class ReturnRepository;
class StockMovementRepository;
// Point of sale: carts and pre-sales.
class CartRepository;
class PreSaleRepository;

// Hands out each repository for the PC's operation mode: on a server PC and while no mode is chosen the
// local repository over this PC's database, built at first use and kept until the mode changes; on a client
// PC the remote one of the sync connection, built again when the connection's query manager or the gateway
// changes. Payment methods are always the one local repository. Callers that must follow a change listen to
// repositoriesChanged and ask again.
class RepositoryProviders : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool clientMode READ clientMode NOTIFY repositoriesChanged)

public:
    RepositoryProviders(AppDatabase& database, SyncInterceptor& interceptor, OperationModeHolder& mode,
                        QObject* parent = nullptr);
    ~RepositoryProviders() override;

    [[nodiscard]] bool clientMode() const;
    // Where the remote repositories of a client PC read and write; both outlive these providers.
    void setRemoteSources(RemoteQueryManagerProvider* queries, CommandGatewayProvider* gateways);

    // In client mode each fails with the StateError "RemoteQueryManager not available: not connected to
    // server" while no connection is usable.
    [[nodiscard]] std::shared_ptr<AppSettingRepository> appSettingRepository();
    [[nodiscard]] std::shared_ptr<AreasRepository> areasRepository();
    [[nodiscard]] std::shared_ptr<AuditLogRepository> auditLogRepository();
    [[nodiscard]] std::shared_ptr<CurrencyRepository> currencyRepository();
    [[nodiscard]] std::shared_ptr<CustomerRepository> customerRepository();
    [[nodiscard]] std::shared_ptr<ExchangeRateRepository> exchangeRateRepository();
    [[nodiscard]] std::shared_ptr<ExpenseCategoryRepository> expenseCategoryRepository();
    [[nodiscard]] std::shared_ptr<ExpenseRepository> expenseRepository();
    [[nodiscard]] std::shared_ptr<FixedExpenseRepository> fixedExpenseRepository();
    [[nodiscard]] std::shared_ptr<IngredientRepository> ingredientRepository();
    [[nodiscard]] std::shared_ptr<ProductCategoryRepository> productCategoryRepository();
    [[nodiscard]] std::shared_ptr<ProductRepository> productRepository();
    [[nodiscard]] std::shared_ptr<SalesRepository> salesRepository();
    [[nodiscard]] std::shared_ptr<SupplierRepository> supplierRepository();
    [[nodiscard]] std::shared_ptr<TaxRepository> taxRepository();
    [[nodiscard]] std::shared_ptr<UsersRepository> usersRepository();
    [[nodiscard]] std::shared_ptr<WorkingTurnRepository> workingTurnRepository();
    // Point of sale: carts and pre-sales.
    [[nodiscard]] std::shared_ptr<CartRepository> cartRepository();
    [[nodiscard]] std::shared_ptr<PreSaleRepository> preSaleRepository();
    // The same local repository in every mode: a client lists and edits its replica's methods.
    [[nodiscard]] std::shared_ptr<PaymentMethodRepository> paymentMethodRepository();
    [[nodiscard]] std::shared_ptr<ComandasRepository> comandasRepository();

    // --- Stock documents: purchases, returns, waste records and the stock ledger ---
    [[nodiscard]] std::shared_ptr<MermaRepository> mermaRepository();
    [[nodiscard]] std::shared_ptr<PurchaseRepository> purchaseRepository();
    [[nodiscard]] std::shared_ptr<ReturnRepository> returnRepository();
    [[nodiscard]] std::shared_ptr<StockMovementRepository> stockMovementRepository();
    // Every product's and every ingredient's name, for the lists of stock documents: on this PC's database
    // in one request, on a client PC through both remote repositories.
    [[nodiscard]] QCoro::Task<StockItemNameLists> stockItemNames();

    // Lets go of a result a repository delivered and its reader replaced. On this PC's database it goes on
    // the database thread that built it: freed here, its memory would reach that thread's next query out of
    // this thread's processor cache.
    template <class T> void dispose(T result) {
        if (!clientMode())
            disposeOnDatabase(std::make_shared<T>(std::move(result)));
    }

signals:
    // The mode, the query manager or the gateway changed: every repository but the payment methods' is
    // built anew at its next request.
    void repositoriesChanged();

private:
    template <class Repository, class MakeLocal, class MakeRemote>
    [[nodiscard]] std::shared_ptr<Repository> forMode(MakeLocal makeLocal, MakeRemote makeRemote);
    template <class Repository, class Remote, class MakeLocal>
    [[nodiscard]] std::shared_ptr<Repository> forMode(MakeLocal makeLocal);
    [[nodiscard]] RemoteContext remoteContext() const;
    void disposeOnDatabase(std::shared_ptr<void> result);
    void modeChanged();
    void remoteSourcesChanged();

    AppDatabase& m_database;
    SyncInterceptor& m_interceptor;
    OperationModeHolder& m_mode;
    RemoteQueryManagerProvider* m_remoteQueries = nullptr;
    CommandGatewayProvider* m_gateways = nullptr;
    bool m_rebuildPending = false;
    std::tuple<std::shared_ptr<AppSettingRepository>, std::shared_ptr<AreasRepository>,
               std::shared_ptr<AuditLogRepository>, std::shared_ptr<ComandasRepository>,
               std::shared_ptr<CurrencyRepository>, std::shared_ptr<CustomerRepository>,
               std::shared_ptr<ExchangeRateRepository>, std::shared_ptr<ExpenseCategoryRepository>,
               std::shared_ptr<ExpenseRepository>, std::shared_ptr<FixedExpenseRepository>,
               std::shared_ptr<IngredientRepository>, std::shared_ptr<ProductCategoryRepository>,
               std::shared_ptr<ProductRepository>, std::shared_ptr<SalesRepository>,
               // Stock documents.
               std::shared_ptr<MermaRepository>, std::shared_ptr<PurchaseRepository>,
               std::shared_ptr<ReturnRepository>, std::shared_ptr<StockMovementRepository>,
               // Point of sale: carts and pre-sales.
               std::shared_ptr<CartRepository>, std::shared_ptr<PreSaleRepository>,
               std::shared_ptr<SupplierRepository>, std::shared_ptr<TaxRepository>,
               std::shared_ptr<UsersRepository>, std::shared_ptr<WorkingTurnRepository>>
        m_byMode;
    std::shared_ptr<PaymentMethodRepository> m_paymentMethods;
};

} // namespace brixo
