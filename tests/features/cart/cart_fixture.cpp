/*
 * Sets up a database, the services and a cart notifier for the cart tests, with helpers that seed
 * rows and read back what was stored. A test normally signs in, adds products and then acts
 * through cart(), whose first call creates the notifier. Operations run partly in the database and
 * partly in the notifier's queue, and settle() waits for both. Stored results are read with SQL,
 * past the notifier, so a test can compare them with the shown state.
 */
#include "cart_fixture.h"

#include "core/exceptions/app_exception.h"
#include "data/repositories/areas_repository.h"
#include "data/repositories/cart_repository.h"
#include "data/repositories/comandas_repository.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/ingredient_repository.h"
#include "data/repositories/pre_sale_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/sales_repository.h"
#include "data/repositories/working_turn_repository.h"
#include "signal_waits.h"

#include <QTest>
#include <gtest/gtest.h>

namespace brixo::test {

CartFixture::CartFixture(SyncOperationMode mode) {
    cartMode.setMode(mode);
    // signIn() uses this user id by default and openTurn() names it as the opener, so its row is
    // added first.
    scope.db.addUser(QStringLiteral("owner"), QStringLiteral("Olga"));
    // Notices are kept as text, in order of arrival, so tests can compare them with the text of an
    // expected exception.
    QObject::connect(&notifications, &NotificationCenter::notified,
                     [this](const AppException& exception) { notices.append(exception.toString()); });
    repositorySource = [this] {
        return CartRepositories{repositories.cartRepository(),     repositories.preSaleRepository(),
                                repositories.productRepository(),  repositories.comandasRepository(),
                                repositories.customerRepository(), repositories.areasRepository(),
                                repositories.salesRepository(),    repositories.workingTurnRepository()};
    };
}

CartFixture::~CartFixture() = default;

CartNotifier& CartFixture::cart() {
    if (!m_cart) {
        // The lambda looks up repositorySource on each call instead of copying it, so a
        // replacement made after the notifier exists still takes effect.
        m_cart = std::make_unique<CartNotifier>(CartServices{[this] { return repositorySource(); }, auth,
                                                             turns, taxes, cartMode, scope.interceptor,
                                                             scope.audit, comandas, notifications});
        // m_cart is already set here, so this also waits for the queue of the new notifier.
        settle();
    }
    return *m_cart;
}

void CartFixture::signIn(UserRole role, const QString& id) {
    // No user row is added for the id; the constructor stores "owner" alone.
    auth.signIn(UserViewModel{id, QStringLiteral("Olga"), role, {}, {}, {}});
    settle();
}

void CartFixture::openTurn(const QString& id) {
    // The row is stored before the turn is announced, so whatever reacts to the turn finds it in
    // the database.
    scope.db.addWorkingTurn(id, QStringLiteral("owner"));
    turns.setTurn(WorkingTurnViewModel{
        .id = id, .openedByUserId = QStringLiteral("owner"), .startTime = QDateTime::currentDateTime()});
}

ProductViewModel CartFixture::addProduct(const QString& id, qint64 stock, double price,
                                         const QString& areaId) {
    // The area is added when no row has its id yet, so several products can share one area.
    if (!areaId.isEmpty() && std::get<qint64>(scope.db.scalar(
                                 QStringLiteral("SELECT COUNT(*) FROM areas WHERE id = ?"), {areaId})) == 0)
        scope.db.addArea(areaId);
    scope.db.addProduct(id, stock);
    // addProduct takes just the id and the stock, so price and area follow in an update. An empty
    // areaId is bound as a default SqlValue and not as empty text.
    scope.db.execute(QStringLiteral("UPDATE products SET unitary_price_sell = ?, area_id = ? WHERE id = ?"),
                     {price, areaId.isEmpty() ? SqlValue() : SqlValue(areaId), id});
    ProductViewModel product;
    product.id = id;
    product.name = id;
    product.code = id;
    product.unitaryPriceSell = price;
    product.stock = stock;
    if (!areaId.isEmpty())
        product.areaId = areaId;
    return product;
}

void CartFixture::settle() {
    // Several rounds, because finishing one piece of work can start another: a queued operation
    // may write, and the write may wake a watch. Testing m_cart instead of calling cart() keeps
    // settle() from creating the notifier, or from recursing while cart() creates it.
    for (int i = 0; i < 3; ++i) {
        scope.db.settle();
        QTest::qWait(5);
        if (m_cart) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return m_cart->queue().pending() == 0; }, test::loadedWaitMs));
        }
    }
}

const CartInstanceViewModel& CartFixture::shown() {
    // Tests call this again after each operation instead of holding on to the reference, since an
    // operation can replace the state.
    const CartStateViewModel& state = *cart().data();
    return state.instances.at(state.activeInstanceIndex);
}

qint64 CartFixture::storedQuantity(const QString& productId) {
    // SUM over no rows is NULL, and std::get<qint64> would throw on it; COALESCE turns a missing
    // line into 0.
    return std::get<qint64>(scope.db.scalar(
        QStringLiteral("SELECT COALESCE(SUM(quantity), 0) FROM cart_items WHERE product_id = ?"),
        {productId}));
}

QStringList CartFixture::comandaStatuses(const QString& productId) {
    QStringList statuses;
    scope.db.run([&](Connection& connection) {
        // Filters by product alone. A comanda that holds the product in two items appears twice.
        for (const SqlRow& row : connection.select(
                 QStringLiteral("SELECT c.status FROM comandas c JOIN comanda_items i ON i.comanda_id = c.id "
                                "WHERE i.product_id = ? ORDER BY c.rowid"),
                 {productId}))
            statuses.append(dao::textValue(row.value(0)));
    });
    return statuses;
}

QStringList CartFixture::cartAudit() {
    QStringList details;
    scope.db.run([&](Connection& connection) {
        for (const SqlRow& row : connection.select(
                 QStringLiteral("SELECT details FROM audit_logs WHERE entity_type = 'cart' ORDER BY rowid")))
            details.append(dao::textValue(row.value(0)));
    });
    return details;
}

QStringList CartFixture::journalOf(const QStringList& entityTypes) {
    QStringList rows;
    scope.db.run([&](Connection& connection) {
        for (const SqlRow& row : connection.select(
                 QStringLiteral("SELECT entity_type || ' ' || op_type FROM sync_logs ORDER BY id"))) {
            const QString text = dao::textValue(row.value(0));
            // Compares the whole type up to the first space, so asking for "cart" does not match a
            // "cartItem update" row.
            if (entityTypes.contains(text.section(u' ', 0, 0)))
                rows.append(text);
        }
    });
    return rows;
}

QString failureNotice(const QString& text) {
    // Built through the same exception text that the fixture records, so it can be compared
    // directly with an entry of notices.
    return AppException::unknown(QVariant(text)).toString();
}

} // namespace brixo::test
