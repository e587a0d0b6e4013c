/*
 * Gives the tests of the remote repositories a ready set of repositories over one shared context.
 * A test calls an operation on one of them, the request lands in the recorder's log, and the test
 * compares that log with what it expects. The recorder is built first and the repositories are
 * built from its context. gtest makes a new fixture object for every test, so neither the log nor
 * the repositories carry over from one test to the next.
 */
#pragma once

#include "network/remote/remote_admin_repositories.h"
#include "network/remote/remote_catalogue_repositories.h"
#include "network/remote/remote_pos_repositories.h"
#include "network/remote/remote_sales_repository.h"
#include "network/remote/remote_stock_repositories.h"
#include "recording_remote.h"

#include <gtest/gtest.h>

namespace brixo::test {

// The 24 remote repositories over one recording query manager and gateway.
struct RemoteRepositories {
    // Each repository gets the same context, so the requests of all of them meet in one log.
    // Members are initialized in the order of their declarations below, not in the order of this
    // list, so a new repository should take the same place in both.
    explicit RemoteRepositories(const RemoteContext& c)
        : sales(std::make_shared<RemoteSalesRepository>(c))
        , purchases(std::make_shared<RemotePurchaseRepository>(c))
        , returns(std::make_shared<RemoteReturnRepository>(c))
        , products(std::make_shared<RemoteProductRepository>(c))
        , ingredients(std::make_shared<RemoteIngredientRepository>(c))
        , comandas(std::make_shared<RemoteComandasRepository>(c))
        , preSales(std::make_shared<RemotePreSaleRepository>(c))
        , turns(std::make_shared<RemoteWorkingTurnRepository>(c))
        , users(std::make_shared<RemoteUsersRepository>(c))
        , areas(std::make_shared<RemoteAreasRepository>(c))
        , taxes(std::make_shared<RemoteTaxRepository>(c))
        , currencies(std::make_shared<RemoteCurrencyRepository>(c))
        , customers(std::make_shared<RemoteCustomerRepository>(c))
        , suppliers(std::make_shared<RemoteSupplierRepository>(c))
        , productCategories(std::make_shared<RemoteProductCategoryRepository>(c))
        , expenseCategories(std::make_shared<RemoteExpenseCategoryRepository>(c))
        , expenses(std::make_shared<RemoteExpenseRepository>(c))
        , fixedExpenses(std::make_shared<RemoteFixedExpenseRepository>(c))
        , carts(std::make_shared<RemoteCartRepository>(c))
        , settings(std::make_shared<RemoteAppSettingRepository>(c, localSettings))
        , mermas(std::make_shared<RemoteMermaRepository>(c))
        , movements(std::make_shared<RemoteStockMovementRepository>(c))
        , auditLogs(std::make_shared<RemoteAuditLogRepository>(c))
        , exchangeRates(std::make_shared<RemoteExchangeRateRepository>(c)) {}

    // Has to stay above settings: the constructor hands it to RemoteAppSettingRepository, and a
    // member declared further down would not be initialized by then. The constructor's list does
    // not name it, so this initializer creates the store.
    std::shared_ptr<MemoryAppSettings> localSettings = std::make_shared<MemoryAppSettings>();
    std::shared_ptr<RemoteSalesRepository> sales;
    std::shared_ptr<RemotePurchaseRepository> purchases;
    std::shared_ptr<RemoteReturnRepository> returns;
    std::shared_ptr<RemoteProductRepository> products;
    std::shared_ptr<RemoteIngredientRepository> ingredients;
    std::shared_ptr<RemoteComandasRepository> comandas;
    std::shared_ptr<RemotePreSaleRepository> preSales;
    std::shared_ptr<RemoteWorkingTurnRepository> turns;
    std::shared_ptr<RemoteUsersRepository> users;
    std::shared_ptr<RemoteAreasRepository> areas;
    std::shared_ptr<RemoteTaxRepository> taxes;
    std::shared_ptr<RemoteCurrencyRepository> currencies;
    std::shared_ptr<RemoteCustomerRepository> customers;
    std::shared_ptr<RemoteSupplierRepository> suppliers;
    std::shared_ptr<RemoteProductCategoryRepository> productCategories;
    std::shared_ptr<RemoteExpenseCategoryRepository> expenseCategories;
    std::shared_ptr<RemoteExpenseRepository> expenses;
    std::shared_ptr<RemoteFixedExpenseRepository> fixedExpenses;
    std::shared_ptr<RemoteCartRepository> carts;
    std::shared_ptr<RemoteAppSettingRepository> settings;
    std::shared_ptr<RemoteMermaRepository> mermas;
    std::shared_ptr<RemoteStockMovementRepository> movements;
    std::shared_ptr<RemoteAuditLogRepository> auditLogs;
    std::shared_ptr<RemoteExchangeRateRepository> exchangeRates;
};

class RemoteRepositoryTest : public testing::Test {
protected:
    // Has to stay above repos, whose initializer calls context() on it. Destruction runs the other
    // way round, so the fixture lets go of its repositories before the recorder ends.
    RecordingRemote remote;
    RemoteRepositories repos{remote.context()};
};

} // namespace brixo::test
