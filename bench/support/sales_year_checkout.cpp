/*
 * Sets up a private copy of the sales-year database once, then pays carts of the same content on
 * it. The constructor opens the copy, adds the turn, the cart and its first active pre-sale, and
 * builds the services over it. fillCart writes the lines and checkout pays them, with preSaleId
 * carrying the tab's current pre-sale from one payment to the next.
 */
#include "support/sales_year_checkout.h"

#include "data/daos/sales_fixture.h"
#include "data/repositories/sales_repository.h"

#include <QCoroTask>
#include <QFile>
#include <QUuid>

namespace brixo::bench {
namespace {

const QString cartId = QStringLiteral("bench-cart");
const QString turnId = QStringLiteral("bench-turn");

} // namespace

SalesYearCheckout::SalesYearCheckout(qint64 turnStart) {
    // The copy must be in place under the database's file name before AppDatabase opens the
    // directory, which is why the database is created here and not in the member's initializer.
    QFile::copy(salesFixture().filePath, directory.filePath(AppDatabase::fileName));
    database = std::make_unique<AppDatabase>(directory.path());
    database->database().runSync([this, turnStart](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) "
                                 "VALUES (?, 'user-0', ?, 0)"),
                  {turnId, turnStart});
        c.execute(QStringLiteral("INSERT INTO cart_instances (id, user_id, name) VALUES (?, 'user-0', 'Mesa')"),
                  {cartId});
        c.execute(QStringLiteral("INSERT INTO pre_sales (id, cart_instance_id, status) VALUES (?, ?, 'active')"),
                  {preSaleId, cartId});
    });
    mode.setMode(SyncOperationMode::local);
    audit = std::make_unique<AuditService>(*database, acting);
    interceptor = std::make_unique<SyncInterceptor>(*database, *audit, mode);
    repositories = std::make_unique<RepositoryProviders>(*database, *interceptor, mode);
}

// Random ids let the same lines be inserted again for a later checkout without repeating a key.
void SalesYearCheckout::fillCart() {
    database->database().runSync([](Connection& c) {
        for (int line = 0; line < cartLines; ++line)
            c.execute(QStringLiteral("INSERT INTO cart_items (id, cart_instance_id, product_id, quantity) "
                                     "VALUES (?, ?, ?, 1)"),
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), cartId,
                       QStringLiteral("product-%1").arg(line)});
    });
}

void SalesYearCheckout::checkout(const QDateTime& at, const QString& method) {
    CheckoutRequest request{cartId, preSaleId, {}};
    NewSale& sale = request.sale;
    sale.createdAt = at;
    // Rebuilds the lines that fillCart wrote instead of reading them, so products and quantities
    // have to stay the same in both.
    for (int line = 0; line < cartLines; ++line)
        sale.items.push_back(
            {.productId = QStringLiteral("product-%1").arg(line), .quantity = 1, .price = 2.5, .total = 2.5});
    sale.paymentMethod = method;
    sale.servedByUserId = QStringLiteral("user-0");
    // Paid exactly, with no change due: 4 lines of 2.5 make 10.
    sale.subtotal = sale.total = sale.amountPaid = 2.5 * cartLines;
    sale.workingTurnId = turnId;
    // The call is made before the await: GCC 12 destroys temporaries made inside a co_await expression twice.
    auto run = [](std::shared_ptr<SalesRepository> sales, CheckoutRequest r) -> QCoro::Task<QString> {
        auto paying = sales->checkout(std::move(r), {});
        const auto paid = co_await std::move(paying);
        co_return paid.preSaleId;
    };
    // Blocks until the payment ends, then keeps the returned pre-sale id, without which the next
    // call would pay the same pre-sale again.
    preSaleId = QCoro::waitFor(run(repositories->salesRepository(), std::move(request)));
}

} // namespace brixo::bench
