/*
 * Builds and caches one repository per interface, local over this PC's database or remote over the
 * sync connection, according to the operation mode. The accessors go through forMode(), which
 * fills an empty slot in a shared tuple and afterwards returns what is there, while payment
 * methods have a slot of their own. A mode change empties the tuple and then emits
 * repositoriesChanged; in client mode a change of query manager or gateway does the same one event
 * loop turn later. In client mode setRemoteSources() has to come before the first request for a
 * remote repository.
 */
#include "data/providers/repository_providers.h"

#include "core/exceptions/dao_errors.h"
#include "data/app_database/app_database.h"
#include "data/repositories/local_admin_repositories.h"
#include "data/repositories/local_areas_repository.h"
#include "data/repositories/local_catalogue_repositories.h"
#include "data/repositories/local_comandas_repository.h"
#include "data/repositories/local_expense_repositories.h"
#include "data/repositories/local_ingredient_repository.h"
#include "data/repositories/local_payment_method_repository.h"
#include "data/repositories/local_product_repository.h"
#include "data/repositories/local_sales_repository.h"
#include "data/repositories/local_users_repository.h"
#include "data/repositories/local_working_turn_repository.h"

#include <QTimer>
// Stock documents.
#include "data/repositories/local_merma_repository.h"
#include "data/repositories/local_purchase_repository.h"
#include "data/repositories/local_return_repository.h"
#include "data/repositories/local_stock_movement_repository.h"
#include "network/commands/sync_operation_mode.h"
// Point of sale: carts and pre-sales.
#include "data/repositories/local_cart_repository.h"
#include "data/repositories/local_pre_sale_repository.h"
#include "network/commands/command_gateway_provider.h"
#include "network/interceptor/sync_interceptor.h"
#include "network/remote/remote_admin_repositories.h"
#include "network/remote/remote_catalogue_repositories.h"
#include "network/remote/remote_pos_repositories.h"
#include "network/remote/remote_query_manager_provider.h"
#include "network/remote/remote_sales_repository.h"
#include "network/remote/remote_stock_repositories.h"

namespace brixo {

namespace {

// The remote repositories come with the sync client's connection; without one there is none to use.
[[noreturn]] void remoteUnavailable() {
    throw StateError(QStringLiteral("RemoteQueryManager not available: not connected to server"));
}

// A client PC's names, both lists asked for before either is awaited.
QCoro::Task<StockItemNameLists> remoteStockItemNames(RepositoryProviders* providers) {
    // Locals of the frame, not parameters: GCC 12 may destroy a coroutine's by-value parameter twice.
    const std::shared_ptr<ProductRepository> products = providers->productRepository();
    // Holding both repositories here keeps them alive if the mode changes during the waits and
    // their slots are cleared. The providers pointer is not used after this line, so nothing past
    // the first suspension depends on it.
    const std::shared_ptr<IngredientRepository> ingredients = providers->ingredientRepository();
    // A QCoro task starts running when it is called, not when it is awaited, so both requests are
    // under way before the first co_await and their waiting times overlap.
    QCoro::Task<std::vector<StockItemName>> ingredientNames = ingredients->getNames();
    QCoro::Task<std::vector<StockItemName>> productNames = products->getNames();
    StockItemNameLists names;
    names.ingredients = co_await std::move(ingredientNames);
    names.products = co_await std::move(productNames);
    co_return names;
}

} // namespace

// Only references are stored, so the database, the interceptor and the mode holder must outlive
// this object. No repository is built here.
RepositoryProviders::RepositoryProviders(AppDatabase& database, SyncInterceptor& interceptor,
                                         OperationModeHolder& mode, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_interceptor(interceptor)
    , m_mode(mode) {
    connect(&m_mode, &OperationModeHolder::modeChanged, this, &RepositoryProviders::modeChanged);
}

RepositoryProviders::~RepositoryProviders() = default;

// Reads the mode holder directly, so the answer can already be the new mode before
// repositoriesChanged is emitted.
bool RepositoryProviders::clientMode() const {
    return m_mode.isClientMode();
}

// The shared_ptr<void> still carries the deleter set up by make_shared<T> in dispose(), so the
// result's own destructor runs although its type is no longer known here.
void RepositoryProviders::disposeOnDatabase(std::shared_ptr<void> result) {
    m_database.database().dispose(std::move(result));
}

// Serves both a change of mode and a rebuild after a connection change. A repository that a caller
// still holds lives on until that caller lets go of it; only the slots here are emptied.
void RepositoryProviders::modeChanged() {
    // The fold resets each tuple element, so a repository type added to the tuple is covered
    // without a change here. It has to come before the signal: a listener that asks again from its
    // slot would otherwise get the old repository back.
    std::apply([](auto&... repositories) { (repositories.reset(), ...); }, m_byMode);
    emit repositoriesChanged();
}

void RepositoryProviders::setRemoteSources(RemoteQueryManagerProvider* queries,
                                           CommandGatewayProvider* gateways) {
    // The pointers are not owned. Setting them neither clears the slots nor emits
    // repositoriesChanged; only a later signal from one of the two does.
    m_remoteQueries = queries;
    m_gateways = gateways;
    connect(queries, &RemoteQueryManagerProvider::managerChanged, this,
            &RepositoryProviders::remoteSourcesChanged);
    connect(gateways, &CommandGatewayProvider::gatewayChanged, this,
            &RepositoryProviders::remoteSourcesChanged);
}

// A connection that comes or goes changes the query manager and the gateway one after the other: the
// repositories are built again once for both, on the next turn of the event loop.
void RepositoryProviders::remoteSourcesChanged() {
    // Outside client mode the slots hold local repositories, which do not use the connection. In
    // client mode the first signal sets the flag and a second one in the same turn returns here,
    // so managerChanged followed by gatewayChanged gives one rebuild.
    if (!m_mode.isClientMode() || m_rebuildPending)
        return;
    m_rebuildPending = true;
    // Until the timer fires, requests still get the repositories already in the slots. With this
    // object as its context, the call is dropped if the providers are destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a connection change raised by a listener of
        // repositoriesChanged can schedule another one.
        m_rebuildPending = false;
        // The mode may have been switched while the timer was waiting. That switch has then
        // already cleared the slots through its own signal, and a second round would only discard
        // fresh local repositories.
        if (m_mode.isClientMode())
            modeChanged();
    });
}

// Called when a remote repository is built, so it gets the manager and gateway of that moment.
// This is why a change of either has to empty the slots.
RemoteContext RepositoryProviders::remoteContext() const {
    if (!m_remoteQueries || !m_gateways)
        remoteUnavailable();
    return RemoteContext{m_remoteQueries->manager(), m_gateways->gateway()};
}

// The slot is found by its type, so each repository interface must appear exactly once in the
// m_byMode tuple; a missing or repeated one does not compile. The definition can stay in this file
// because the accessors that use it are here too.
template <class Repository, class MakeLocal, class MakeRemote>
std::shared_ptr<Repository> RepositoryProviders::forMode(MakeLocal makeLocal, MakeRemote makeRemote) {
    std::shared_ptr<Repository>& repository = std::get<std::shared_ptr<Repository>>(m_byMode);
    if (!repository) {
        // The mode is looked at only when the slot is empty, so a filled slot is right only as
        // long as modeChanged() runs at each switch. If the maker throws, nothing is assigned: the
        // slot stays empty and the next request tries again.
        if (m_mode.isClientMode())
            repository = makeRemote();
        else
            repository = makeLocal();
    }
    return repository;
}

// Short form for a remote repository that needs nothing but the context. The number of arguments
// selects the overload: one maker comes here, two makers go to the form above.
template <class Repository, class Remote, class MakeLocal>
std::shared_ptr<Repository> RepositoryProviders::forMode(MakeLocal makeLocal) {
    return forMode<Repository>(makeLocal, [this] { return std::make_shared<Remote>(remoteContext()); });
}

// The pattern of the accessors below: the lambda runs only if the slot is empty and the PC is not
// a client, so a client never builds the local repository.
std::shared_ptr<AreasRepository> RepositoryProviders::areasRepository() {
    return forMode<AreasRepository, RemoteAreasRepository>(
        [this] { return std::make_shared<LocalAreasRepository>(m_database, m_interceptor); });
}

std::shared_ptr<CurrencyRepository> RepositoryProviders::currencyRepository() {
    return forMode<CurrencyRepository, RemoteCurrencyRepository>(
        [this] { return std::make_shared<LocalCurrencyRepository>(m_database, m_interceptor); });
}

std::shared_ptr<CustomerRepository> RepositoryProviders::customerRepository() {
    return forMode<CustomerRepository, RemoteCustomerRepository>(
        [this] { return std::make_shared<LocalCustomerRepository>(m_database, m_interceptor); });
}

std::shared_ptr<IngredientRepository> RepositoryProviders::ingredientRepository() {
    return forMode<IngredientRepository, RemoteIngredientRepository>(
        [this] { return std::make_shared<LocalIngredientRepository>(m_database, m_interceptor); });
}

std::shared_ptr<ProductCategoryRepository> RepositoryProviders::productCategoryRepository() {
    return forMode<ProductCategoryRepository, RemoteProductCategoryRepository>(
        [this] { return std::make_shared<LocalProductCategoryRepository>(m_database, m_interceptor); });
}

std::shared_ptr<ProductRepository> RepositoryProviders::productRepository() {
    return forMode<ProductRepository, RemoteProductRepository>(
        [this] { return std::make_shared<LocalProductRepository>(m_database, m_interceptor); });
}

QCoro::Task<StockItemNameLists> RepositoryProviders::stockItemNames() {
    // Client mode goes through the two cached remote repositories; otherwise the DAOs are read
    // directly and no repository is built.
    if (m_mode.isClientMode())
        return remoteStockItemNames(this);
    // One request for both lists: each request is a hand-over to the worker and back.
    return m_database.database().run(
        [&products = m_database.productsDao(), &ingredients = m_database.ingredientsDao()](Connection& c) {
            // Runs inside the database request, both queries on the same connection. The DAOs were
            // looked up on the calling thread and are held by reference, so they must live until
            // the request is done.
            return StockItemNameLists{.products = products.getProductNames(c),
                                      .ingredients = ingredients.getNames(c)};
        });
}

std::shared_ptr<SalesRepository> RepositoryProviders::salesRepository() {
    return forMode<SalesRepository, RemoteSalesRepository>(
        [this] { return std::make_shared<LocalSalesRepository>(m_database, m_interceptor); });
}

std::shared_ptr<SupplierRepository> RepositoryProviders::supplierRepository() {
    return forMode<SupplierRepository, RemoteSupplierRepository>(
        [this] { return std::make_shared<LocalSupplierRepository>(m_database, m_interceptor); });
}

std::shared_ptr<TaxRepository> RepositoryProviders::taxRepository() {
    return forMode<TaxRepository, RemoteTaxRepository>(
        [this] { return std::make_shared<LocalTaxRepository>(m_database, m_interceptor); });
}

std::shared_ptr<UsersRepository> RepositoryProviders::usersRepository() {
    return forMode<UsersRepository, RemoteUsersRepository>(
        [this] { return std::make_shared<LocalUsersRepository>(m_database, m_interceptor); });
}

std::shared_ptr<WorkingTurnRepository> RepositoryProviders::workingTurnRepository() {
    return forMode<WorkingTurnRepository, RemoteWorkingTurnRepository>(
        [this] { return std::make_shared<LocalWorkingTurnRepository>(m_database, m_interceptor); });
}

// A client keeps its device-local settings in its own table.
std::shared_ptr<AppSettingRepository> RepositoryProviders::appSettingRepository() {
    auto makeLocal = [this] {
        return std::make_shared<LocalAppSettingRepository>(m_database, m_interceptor);
    };
    // The remote maker is written out because this repository needs a second argument, the device
    // settings over this PC's own database. Those settings are wrapped anew each time the slot is
    // refilled.
    return forMode<AppSettingRepository>(makeLocal, [this] {
        return std::make_shared<RemoteAppSettingRepository>(
            remoteContext(), std::make_shared<DeviceSettingsRepository>(m_database));
    });
}

// The local repository takes only the database, without the interceptor; the exchange rate and
// stock movement ones are built the same way.
std::shared_ptr<AuditLogRepository> RepositoryProviders::auditLogRepository() {
    return forMode<AuditLogRepository, RemoteAuditLogRepository>(
        [this] { return std::make_shared<LocalAuditLogRepository>(m_database); });
}

std::shared_ptr<ExchangeRateRepository> RepositoryProviders::exchangeRateRepository() {
    return forMode<ExchangeRateRepository, RemoteExchangeRateRepository>(
        [this] { return std::make_shared<LocalExchangeRateRepository>(m_database); });
}

std::shared_ptr<ExpenseCategoryRepository> RepositoryProviders::expenseCategoryRepository() {
    return forMode<ExpenseCategoryRepository, RemoteExpenseCategoryRepository>(
        [this] { return std::make_shared<LocalExpenseCategoryRepository>(m_database, m_interceptor); });
}

std::shared_ptr<ExpenseRepository> RepositoryProviders::expenseRepository() {
    return forMode<ExpenseRepository, RemoteExpenseRepository>(
        [this] { return std::make_shared<LocalExpenseRepository>(m_database, m_interceptor); });
}

std::shared_ptr<FixedExpenseRepository> RepositoryProviders::fixedExpenseRepository() {
    return forMode<FixedExpenseRepository, RemoteFixedExpenseRepository>(
        [this] { return std::make_shared<LocalFixedExpenseRepository>(m_database, m_interceptor); });
}

// Point of sale: carts and pre-sales.
std::shared_ptr<CartRepository> RepositoryProviders::cartRepository() {
    return forMode<CartRepository, RemoteCartRepository>(
        [this] { return std::make_shared<LocalCartRepository>(m_database, m_interceptor); });
}

std::shared_ptr<PreSaleRepository> RepositoryProviders::preSaleRepository() {
    return forMode<PreSaleRepository, RemotePreSaleRepository>(
        [this] { return std::make_shared<LocalPreSaleRepository>(m_database, m_interceptor); });
}

std::shared_ptr<PaymentMethodRepository> RepositoryProviders::paymentMethodRepository() {
    // Kept outside the tuple, so modeChanged() never resets it: a caller that asks again after
    // repositoriesChanged gets the same object, and no connection is needed in client mode.
    if (!m_paymentMethods)
        m_paymentMethods = std::make_shared<LocalPaymentMethodRepository>(m_database, m_interceptor);
    return m_paymentMethods;
}

// --- Stock documents: purchases, returns, waste records and the stock ledger ---

std::shared_ptr<MermaRepository> RepositoryProviders::mermaRepository() {
    return forMode<MermaRepository, RemoteMermaRepository>(
        [this] { return std::make_shared<LocalMermaRepository>(m_database, m_interceptor); });
}

std::shared_ptr<PurchaseRepository> RepositoryProviders::purchaseRepository() {
    return forMode<PurchaseRepository, RemotePurchaseRepository>(
        [this] { return std::make_shared<LocalPurchaseRepository>(m_database, m_interceptor); });
}

std::shared_ptr<ReturnRepository> RepositoryProviders::returnRepository() {
    return forMode<ReturnRepository, RemoteReturnRepository>(
        [this] { return std::make_shared<LocalReturnRepository>(m_database, m_interceptor); });
}

// In client mode the ledger is read through the connection like the documents around it, so it too
// has to be asked for again after repositoriesChanged.
std::shared_ptr<StockMovementRepository> RepositoryProviders::stockMovementRepository() {
    return forMode<StockMovementRepository, RemoteStockMovementRepository>(
        [this] { return std::make_shared<LocalStockMovementRepository>(m_database); });
}

std::shared_ptr<ComandasRepository> RepositoryProviders::comandasRepository() {
    return forMode<ComandasRepository, RemoteComandasRepository>(
        [this] { return std::make_shared<LocalComandasRepository>(m_database, m_interceptor); });
}

} // namespace brixo
