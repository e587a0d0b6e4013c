/*
 * Builds the state the working-turn tests start from and writes their rows with plain SQL,
 * bypassing the repository and its rules. Helpers create the parent rows they need with INSERT OR
 * IGNORE, so they can be called repeatedly. The two coroutines at the end are the reads that the
 * turn state is given as callbacks.
 */
#include "working_turns/turn_fixture.h"

namespace brixo::test {

TurnScope::TurnScope() {
    operationMode.setMode(SyncOperationMode::server);
    // Both holders must agree: the interceptor works from operationMode, while the auth session is
    // built on mode.
    mode.setServerMode();
    // Replaces any existing methods, so each label addSale looks up matches exactly one row.
    db.execute(QStringLiteral("DELETE FROM payment_methods"));
    db.execute(QStringLiteral("INSERT INTO payment_methods (id, label) VALUES ('cash', 'Efectivo'), ('card', 'Tarjeta')"));
}

void TurnScope::signIn(const QString& id, UserRole role) {
    db.execute(QStringLiteral("INSERT OR IGNORE INTO users (id, name, password, role) VALUES (?, ?, 'x', ?)"),
               {id, id, QString(toName(role))});
    // Two sign-ins for one user: the audit service reads acting, the turn state reads auth.
    acting.signIn({id, id, role});
    auth.signIn(UserViewModel{id, id, role, defaultModules(role), {}, {}});
}

void TurnScope::addOpenTurn(const QString& id, const QString& openerId, double initialCash) {
    // An opener not stored yet becomes a cashier. One already stored keeps its role.
    db.execute(QStringLiteral("INSERT OR IGNORE INTO users (id, name, password, role) VALUES (?, ?, 'x', 'cashier')"),
               {openerId, openerId});
    db.addWorkingTurn(id, openerId);
    db.execute(QStringLiteral("UPDATE working_turns SET initial_cash = ? WHERE id = ?"), {initialCash, id});
}

void TurnScope::addComanda(const QString& id, const QString& turnId, const QString& status) {
    db.execute(QStringLiteral("INSERT OR IGNORE INTO users (id, name, password) VALUES ('cook', 'cook', 'x')"));
    db.execute(QStringLiteral("INSERT OR IGNORE INTO cart_instances (id, user_id, name) VALUES ('cart', 'cook', 'c')"));
    db.execute(QStringLiteral("INSERT OR IGNORE INTO pre_sales (id, cart_instance_id, status) VALUES ('ps', 'cart', 'active')"));
    db.execute(QStringLiteral("INSERT OR IGNORE INTO areas (id, name) VALUES ('kitchen', 'Kitchen')"));
    db.execute(QStringLiteral("INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status) "
                              "VALUES (?, 'kitchen', 'ps', ?, ?)"),
               {id, turnId, status});
}

void TurnScope::addSale(const QString& turnId, double total, const QString& method) {
    // The SELECT turns the label into the method's id, "Efectivo" into 'cash'. A label that
    // matches nothing inserts no sale and raises no error.
    db.execute(QStringLiteral("INSERT INTO sales (id, total, amount_paid, change, working_turn_id, payment_method) "
                              "SELECT lower(hex(randomblob(16))), ?, ?, 0, ?, id FROM payment_methods WHERE label = ?"),
               {total, total, turnId, method});
}

QCoro::Task<qint64> TurnScope::pendingComandas(QString turnId) {
    // The id is taken by value and copied into the closure, so it stays valid while the coroutine
    // is suspended.
    auto count = [this, turnId](Connection& connection) {
        return db.app().comandasDao().getPendingComandasCountByWorkingTurn(connection, turnId);
    };
    co_return co_await db.app().database().run(std::move(count));
}

QCoro::Task<ZReport> TurnScope::zReport(QString turnId) {
    auto report = [this, turnId](Connection& connection) {
        return db.app().salesDao().getZReport(connection, turnId);
    };
    co_return co_await db.app().database().run(std::move(report));
}

} // namespace brixo::test
