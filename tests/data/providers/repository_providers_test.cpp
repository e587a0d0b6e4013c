/*
 * Checks which repository instance RepositoryProviders hands out in server, local and client mode,
 * and when it replaces one. A list of getters lets the same checks run over many repository types:
 * in server and local mode repeated calls share an instance, and in client mode without a
 * connection the getters throw. Other tests cover the repositoriesChanged signal, the payment
 * methods that stay the same in the three modes, and the stock item names, whose failure arrives
 * through an awaited result. Modes are switched through the scope's mode object, which the
 * providers were built with.
 */
#include "data/providers/repository_providers.h"
#include "data/repositories/areas_repository.h"
#include "data/repositories/payment_method_repository.h"
#include "data/repositories/users_repository.h"
#include "data/repositories/working_turn_repository.h"
// Comandas
#include "data/repositories/comandas_repository.h"
#include "data/repositories/sync_test_scope.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

// Compared as a whole with the error text, so a change of wording in the providers has to be
// repeated here.
const std::string notConnected = "Bad state: RemoteQueryManager not available: not connected to server";

// Every repository the providers hand out by mode.
std::vector<std::function<std::shared_ptr<void>(RepositoryProviders&)>> modeRepositories() {
    // Converting to shared_ptr<void> drops the type but keeps ownership and address, which is
    // enough to compare instances of unrelated classes in one loop. A new getter that depends on
    // the mode needs an entry here to be covered by the loops below.
    return {
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.appSettingRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.areasRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.auditLogRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.currencyRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.customerRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.exchangeRateRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.expenseCategoryRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.expenseRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.fixedExpenseRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.ingredientRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.productCategoryRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.productRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.salesRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.supplierRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.taxRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.usersRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.workingTurnRepository()); },
        // Stock documents.
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.mermaRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.purchaseRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.returnRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.stockMovementRepository()); },
        // Comandas
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.comandasRepository()); },
        // Point of sale: carts and pre-sales.
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.cartRepository()); },
        [](RepositoryProviders& p) { return std::shared_ptr<void>(p.preSaleRepository()); },
    };
}

class RepositoryProvidersTest : public testing::Test {
protected:
    // Declared before the providers, which are built from its members and are destroyed before it.
    test::SyncTestScope scope;
    RepositoryProviders providers{scope.db.app(), scope.interceptor, scope.mode};
};

TEST_F(RepositoryProvidersTest, ServerAndLocalModeKeepOneLocalInstanceUntilTheModeChanges) {
    for (const SyncOperationMode mode : {SyncOperationMode::server, SyncOperationMode::local}) {
        scope.mode.setMode(mode);
        for (const auto& repository : modeRepositories()) {
            const std::shared_ptr<void> first = repository(providers);
            ASSERT_TRUE(first);
            // Compares addresses. Since first is still held, a newly made repository could not
            // reuse its address and pass as the same one.
            EXPECT_EQ(repository(providers), first);
        }
    }
    // Taken in local mode, the last one of the loop, so the switch to server below is a real
    // change. Holding it also keeps its address from being reused by the new instance.
    const std::shared_ptr<UsersRepository> before = providers.usersRepository();
    int changes = 0;
    // Connected after the loop, so the mode changes made there are not counted.
    QObject::connect(&providers, &RepositoryProviders::repositoriesChanged, [&changes] { ++changes; });
    scope.mode.setMode(SyncOperationMode::server);
    EXPECT_EQ(changes, 1);
    EXPECT_NE(providers.usersRepository(), before);
}

TEST_F(RepositoryProvidersTest, ClientModeWithoutConnectionFailsEveryRemoteProvider) {
    scope.mode.setMode(SyncOperationMode::client);
    EXPECT_TRUE(providers.clientMode());
    for (const auto& repository : modeRepositories()) {
        try {
            (void)repository(providers);
            // Reached when the getter returned; the loop goes on, so one run names the failing
            // getters together.
            ADD_FAILURE() << "a repository was handed out without a connection";
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), notConnected);
        }
    }
}

// A server PC reads both name lists from its database; a client PC without a connection fails as every
// remote repository does.
TEST_F(RepositoryProvidersTest, StockItemNamesReadBothListsOrFailWithoutAConnection) {
    scope.db.addProduct(QStringLiteral("cola"), 1);
    scope.db.execute(QStringLiteral("UPDATE products SET name = 'Cola' WHERE id = 'cola'"));
    scope.db.addIngredient(QStringLiteral("flour"), 1);
    scope.db.execute(
        QStringLiteral("UPDATE ingredients SET name = 'Harina', unit = 'kg' WHERE id = 'flour'"));
    const StockItemNameLists names = test::resultOf(providers.stockItemNames());
    // Products carry no unit, while ingredients carry theirs. Comparing whole vectors also shows
    // that the lists hold no further rows.
    EXPECT_EQ(names.products, (std::vector<StockItemName>{{"cola", "Cola", std::nullopt}}));
    EXPECT_EQ(names.ingredients, (std::vector<StockItemName>{{"flour", "Harina", UnitType::kg}}));

    scope.mode.setMode(SyncOperationMode::client);
    // The error must come through the awaited result: a throw from the call itself would happen
    // before failureOf runs and leave the test.
    EXPECT_EQ(test::failureOf(providers.stockItemNames()).toStdString(), notConnected);
}

TEST_F(RepositoryProvidersTest, PaymentMethodsAreTheSameLocalRepositoryInEveryMode) {
    // Fetched before a mode is set in this test and then compared in the three modes, so a mode
    // change may not replace it.
    const std::shared_ptr<PaymentMethodRepository> methods = providers.paymentMethodRepository();
    for (const SyncOperationMode mode :
         {SyncOperationMode::client, SyncOperationMode::local, SyncOperationMode::server}) {
        scope.mode.setMode(mode);
        EXPECT_EQ(providers.paymentMethodRepository(), methods);
    }
}

// Comandas
TEST_F(RepositoryProvidersTest, AListenerOfTheModeChangeGetsTheNewComandasRepository) {
    const std::shared_ptr<ComandasRepository> before = providers.comandasRepository();
    std::shared_ptr<ComandasRepository> seen;
    // The listener asks for the repository from inside the signal, so the old instance has to be
    // dropped before the signal is sent; dropped afterwards, the listener would get the old one
    // again.
    QObject::connect(&providers, &RepositoryProviders::repositoriesChanged,
                     [&] { seen = providers.comandasRepository(); });
    scope.mode.setMode(SyncOperationMode::local);
    // Checked without running an event loop, so the signal has to arrive before setMode returns.
    ASSERT_TRUE(seen);
    EXPECT_NE(seen, before);
}

} // namespace
} // namespace brixo
