/*
 * Runs the cart's changes on the local database and builds each report from what the database
 * holds around the change. Tab updates go through changeInstance, which reads the tab back
 * afterwards; line changes go through changedLine, which reads the line before and after, so that
 * a vanished line can still be reported. The report is built in the same body as the change and
 * handed to the writer as its result. Plain reads skip all of this.
 */
#include "data/repositories/local_cart_repository.h"

#include "data/repositories/local_product_repository.h"

namespace brixo {

namespace {

// A stored line as its report describes it.
CartLineCapture cartLineCapture(const CartItem& line) {
    return {.tabId = line.cartInstanceId,
            .productId = line.productId,
            .quantity = line.quantity,
            .notes = line.notes,
            .discountType = line.discountType,
            .discountValue = line.discountValue,
            .sendStrategy = line.sendStrategy,
            .dependsOnProductId = line.dependsOnProductId};
}

// A removed line goes to the replicas at quantity 0 with its notes and no discount, strategy or dependency.
CartLineCapture removedLine(const CartItem& line) {
    // The fields left out take their defaults. A line of 4 with a note is reported as quantity 0
    // with that note.
    return {.tabId = line.cartInstanceId, .productId = line.productId, .quantity = 0, .notes = line.notes};
}

// Call it after the change and on the same connection, so that it sees the new state. A tab that
// is not found gives an empty capture, and the report is not called.
Capture storedTabReport(const CartDao& dao, Connection& connection, const QString& id,
                        const CartInstanceReport& report) {
    const std::optional<CartInstance> tab = dao.getCartInstanceById(connection, id);
    return tab ? reportOf<CartInstance>(report, *tab) : Capture{};
}

} // namespace

LocalCartRepository::LocalCartRepository(AppDatabase& database, SyncInterceptor& interceptor)
    : m_writer(database, interceptor) {}

// id and report are references into the caller's frame, so the caller has to await this task while
// they live, as the callers here do with co_await.
template <class Change>
QCoro::Task<> LocalCartRepository::changeInstance(const QString& id, Change change,
                                                  const CartInstanceReport& report) {
    auto body = [&](Connection& c) {
        change(c);
        return storedTabReport(dao(), c, id, report);
    };
    co_await m_writer.write(std::move(body));
}

// Reports what the change did to one line by comparing two reads. Found afterwards: the stored
// line is reported, whether it is new or changed. Found only before: it is reported as removed.
// Found neither time: nothing is reported.
template <class Change>
Capture LocalCartRepository::changedLine(Connection& connection, const QString& cartInstanceId,
                                         const QString& productId, Change change,
                                         const CartLineReport& report) const {
    // Has to be read before the change: once the line is deleted, its notes can be had only from
    // this copy.
    const std::optional<CartItem> before = dao().getCartItem(connection, cartInstanceId, productId);
    change(connection);
    if (const std::optional<CartItem> after = dao().getCartItem(connection, cartInstanceId, productId))
        return reportOf<CartLineCapture>(report, cartLineCapture(*after));
    return before ? reportOf<CartLineCapture>(report, removedLine(*before)) : Capture{};
}

// Wraps changedLine in a write of its own; addItemReservingStock calls changedLine directly
// instead, since it is already inside a write body. The reference parameters need a caller that
// awaits the task.
template <class Change>
QCoro::Task<> LocalCartRepository::changeLine(const QString& cartInstanceId, const QString& productId,
                                              Change change, const CartLineReport& report) {
    auto body = [&](Connection& c) { return changedLine(c, cartInstanceId, productId, change, report); };
    co_await m_writer.write(std::move(body));
}

QCoro::Task<QString> LocalCartRepository::createCartInstance(QString name, QString userId,
                                                             CartInstanceReport report) {
    auto body = [&](Connection& c) {
        // The DAO takes the user id before the name, the reverse of this method. Both are strings,
        // so a swap would still compile.
        QString id = dao().createCartInstance(c, userId, name);
        Capture capture = storedTabReport(dao(), c, id, report);
        // The id goes back to the caller and the capture to the writer. The id is moved only now
        // because the read of the stored tab above still needs it.
        return Reported<QString>{std::move(id), std::move(capture)};
    };
    co_return co_await m_writer.writeWithResult<QString>(std::move(body));
}

QCoro::Task<std::optional<CartInstance>> LocalCartRepository::getCartInstanceById(QString id) {
    // The id is copied into the lambda because this function is no coroutine, and its parameter
    // can be gone before the read runs.
    return m_writer.read([&dao = dao(), id](Connection& c) { return dao.getCartInstanceById(c, id); });
}

QCoro::Task<std::vector<CartInstanceWithItems>> LocalCartRepository::getCartInstancesForUser(QString userId) {
    return m_writer.read(
        [&dao = dao(), userId](Connection& c) { return dao.getCartInstancesForUser(c, userId); });
}

QCoro::Task<> LocalCartRepository::updateCartInstance(CartInstance instance, CartInstanceReport report) {
    auto change = [&](Connection& c) { dao().updateCartInstance(c, instance); };
    co_await changeInstance(instance.id, change, report);
}

QCoro::Task<> LocalCartRepository::updateInstanceDiscount(QString cartInstanceId,
                                                          std::optional<QString> discountType,
                                                          double discountValue, CartInstanceReport report) {
    auto change = [&](Connection& c) {
        dao().updateCartInstanceDiscount(c, cartInstanceId, discountType, discountValue);
    };
    co_await changeInstance(cartInstanceId, change, report);
}

QCoro::Task<> LocalCartRepository::deleteCartInstance(QString id, WriteReport report) {
    auto remove = [&](Connection& c) { dao().deleteCartInstance(c, id); };
    // There is no tab left to read back after the delete, so the caller's report is passed on as
    // it is, without a stored row.
    co_await m_writer.apply(remove, std::move(report));
}

QCoro::Task<> LocalCartRepository::addItem(QString cartInstanceId, QString productId, qint64 quantity,
                                           CartLineReport report) {
    auto change = [&](Connection& c) { dao().addItemToCart(c, cartInstanceId, productId, quantity); };
    co_await changeLine(cartInstanceId, productId, change, report);
}

// Works as one body: reserve the stock, describe the stock change, then add to the line. For 3
// units on a line that holds 2, the stock deltas are built with -3 and the line is reported with
// its new total of 5, not with the 3 added.
QCoro::Task<bool> LocalCartRepository::addItemReservingStock(QString cartInstanceId, QString productId,
                                                             qint64 quantity, CartLineReport report) {
    auto body = [&](Connection& c) {
        const ProductsDao& products = m_writer.database().productsDao();
        // Comes first so that a refusal leaves the line untouched: the body ends with false and an
        // empty capture, and no report is made.
        if (!products.reserveStock(c, productId, quantity))
            return Reported<bool>{false, Capture{}};
        // The sign is negative because the units leave the stock.
        Capture stock = routeOperations(productStockDeltas(products, c, productId, -quantity));
        auto add = [&](Connection& connection) {
            dao().addItemToCart(connection, cartInstanceId, productId, quantity);
        };
        return Reported<bool>{true,
                              both(std::move(stock), changedLine(c, cartInstanceId, productId, add, report))};
    };
    co_return co_await m_writer.writeWithResult<bool>(std::move(body));
}

// A line of 3 is found again at 2 and reported so. A line of 1 is gone after the change, so
// changedLine reports its earlier copy at quantity 0.
QCoro::Task<> LocalCartRepository::removeItem(QString cartInstanceId, QString productId,
                                              CartLineReport report) {
    auto change = [&](Connection& c) { dao().removeItemFromCart(c, cartInstanceId, productId); };
    co_await changeLine(cartInstanceId, productId, change, report);
}

QCoro::Task<> LocalCartRepository::updateItemQuantity(QString cartInstanceId, QString productId,
                                                      qint64 quantity, CartLineReport report) {
    auto change = [&](Connection& c) {
        dao().updateCartItemQuantity(c, cartInstanceId, productId, quantity);
    };
    co_await changeLine(cartInstanceId, productId, change, report);
}

QCoro::Task<> LocalCartRepository::updateItemNotes(QString cartInstanceId, QString productId,
                                                   std::optional<QString> notes, CartLineReport report) {
    auto change = [&](Connection& c) { dao().updateCartItemNotes(c, cartInstanceId, productId, notes); };
    co_await changeLine(cartInstanceId, productId, change, report);
}

QCoro::Task<> LocalCartRepository::updateItemSendStrategy(QString cartInstanceId, QString productId,
                                                          SendStrategy sendStrategy,
                                                          std::optional<QString> dependsOnProductId,
                                                          CartLineReport report) {
    auto change = [&](Connection& c) {
        // The DAO takes the dependency before the strategy, the other way round from this method.
        dao().updateCartItemSendStrategy(c, cartInstanceId, productId, dependsOnProductId, sendStrategy);
    };
    co_await changeLine(cartInstanceId, productId, change, report);
}

QCoro::Task<> LocalCartRepository::clearCart(QString cartInstanceId, ClearedLinesReport report) {
    auto body = [&](Connection& c) {
        std::vector<CartLineCapture> removed;
        // The lines are collected before the clear, since they cannot be read afterwards. Lines of
        // 2 and 5 give two captures, both at quantity 0.
        for (const CartItem& line : dao().getCartItems(c, cartInstanceId))
            removed.push_back(removedLine(line));
        dao().clearCart(c, cartInstanceId);
        // A tab that had no lines gives an empty capture, so the report is not called with an
        // empty list.
        return removed.empty() ? Capture{} : reportOf<std::vector<CartLineCapture>>(report, removed);
    };
    co_await m_writer.write(std::move(body));
}

} // namespace brixo
