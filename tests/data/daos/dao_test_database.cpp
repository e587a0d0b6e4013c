/*
 * Opens the application database in a temporary folder and gives tests short ways to seed and read
 * it. The helpers build SQL and pass it through `execute` or `scalar`, which both run on the
 * database worker and wait for it, so a seeded row is there when the helper returns. Foreign keys
 * make the order of seeding matter: a user comes before its turns and carts, a product and an
 * ingredient before a recipe line.
 */
#include "dao_test_database.h"

#include "core/exceptions/dao_errors.h"
#include "data/daos/dao_support.h"

#include <QCoreApplication>
#include <stdexcept>

namespace brixo::test {

namespace {

// An optional reference left empty must be stored as NULL. An empty string would count as a
// reference to a row whose id is empty.
SqlValue nullIfEmpty(const QString& text) {
    return text.isEmpty() ? SqlValue{} : SqlValue{text};
}

} // namespace

// Qt needs an application object for event delivery, and a process may have only one, so an
// existing one is kept.
DaoTestDatabase::DaoTestDatabase() {
    if (QCoreApplication::instance() == nullptr) {
        // QCoreApplication keeps references to `argc` and `argv` for as long as it lives. They are
        // static for that reason, as is the application, which serves later instances of this
        // class too.
        static int argc = 1;
        static char name[] = "daos_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    if (!m_directory.isValid())
        throw std::runtime_error("no temporary directory");
    m_database = std::make_unique<AppDatabase>(m_directory.path());
}

void DaoTestDatabase::execute(const QString& sql, const std::vector<SqlValue>& args) {
    run([&](Connection& connection) { connection.execute(sql, args); });
}

SqlValue DaoTestDatabase::scalar(const QString& sql, const std::vector<SqlValue>& args) {
    return run([&](Connection& connection) {
        const auto rows = connection.select(sql, args);
        // A query without rows gives an empty value, the same as a NULL in the first column;
        // callers cannot tell the two apart.
        return rows.empty() ? SqlValue{} : rows.front().value(0);
    });
}

qint64 DaoTestDatabase::count(const QString& table) {
    // A table name cannot be a bound parameter, so it is placed in the text as a quoted
    // identifier.
    return dao::integerValue(scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)));
}

void DaoTestDatabase::addUser(const QString& id, const QString& name) {
    execute(QStringLiteral("INSERT INTO users (id, name, password) VALUES (?, ?, 'x')"),
            {id, name.isEmpty() ? id : name});
}

// The id doubles as name and code, so products with different ids also differ in those columns.
void DaoTestDatabase::addProduct(const QString& id, qint64 stock, double buyPrice) {
    execute(QStringLiteral(
                "INSERT INTO products (id, name, code, stock, unitary_price_buy) VALUES (?, ?, ?, ?, ?)"),
            {id, id, id, stock, buyPrice});
}

void DaoTestDatabase::addIngredient(const QString& id, double stock) {
    execute(
        QStringLiteral("INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, stock_min, unit) "
                       "VALUES (?, ?, ?, 0, ?, 0, 'piece')"),
        {id, id, id, stock});
}

void DaoTestDatabase::addRecipeLine(const QString& productId, const QString& ingredientId, double quantity) {
    execute(QStringLiteral(
                "INSERT INTO product_ingredients (product_id, ingredient_id, quantity) VALUES (?, ?, ?)"),
            {productId, ingredientId, quantity});
}

void DaoTestDatabase::addWorkingTurn(const QString& id, const QString& userId, qint64 startTime) {
    execute(QStringLiteral("INSERT INTO working_turns (id, opened_by_user_id, start_time, initial_cash) "
                           "VALUES (?, ?, ?, 0)"),
            {id, userId, startTime});
}

void DaoTestDatabase::addArea(const QString& id, const QString& name) {
    execute(QStringLiteral("INSERT INTO areas (id, name) VALUES (?, ?)"), {id, name.isEmpty() ? id : name});
}

void DaoTestDatabase::addCartInstance(const QString& id, const QString& userId) {
    execute(QStringLiteral("INSERT INTO cart_instances (id, user_id, name) VALUES (?, ?, ?)"),
            {id, userId, id});
}

void DaoTestDatabase::addPreSale(const QString& id, const QString& cartInstanceId) {
    execute(QStringLiteral("INSERT INTO pre_sales (id, cart_instance_id, status) VALUES (?, ?, 'active')"),
            {id, nullIfEmpty(cartInstanceId)});
}

// Sends an empty request and waits for it, so that requests queued earlier on the worker are done
// first. Only then are the events of this thread processed, which delivers the watch results they
// caused; the other order could miss the latest ones.
void DaoTestDatabase::settle() {
    run([](Connection&) {});
    QCoreApplication::processEvents();
}

qint64 DaoTestDatabase::productStock(const QString& id) {
    return dao::integerValue(scalar(QStringLiteral("SELECT stock FROM products WHERE id = ?"), {id}));
}

double DaoTestDatabase::ingredientStock(const QString& id) {
    return dao::realValue(scalar(QStringLiteral("SELECT stock FROM ingredients WHERE id = ?"), {id}));
}

// Only a PlainError becomes a message. Any other exception passes through to the test, so a
// failing SQL statement is not mistaken for a refusal.
QString DaoTestDatabase::refusal(const std::function<void(Connection&)>& body) {
    try {
        run(body);
    } catch (const PlainError& error) {
        return error.message();
    }
    return {};
}

} // namespace brixo::test
