#include "data_management_fixture.h"

#include "data/daos/dao_support.h"
#include "data/database/connection.h"

namespace brixo::test {

// Built without a time zone, so it is local time: the clock reading is the same on any machine,
// while the epoch seconds derived from it depend on the machine's zone.
QDateTime storedMoment() {
    return QDateTime(QDate(2026, 3, 5), QTime(14, 30));
}

// Records the proposed name before answering, so it is kept even when the answer is a cancel. The
// title is ignored.
QCoro::Task<std::optional<QString>> FixedChooser::chooseSaveLocation(QString, QString suggestedName) {
    suggestedNames.append(suggestedName);
    co_return answer;
}

// Text and subject are recorded even when accepts is false, so a filled list shows that sharing
// was tried, not that it succeeded. The two lists stay paired by index.
QCoro::Task<bool> RecordingSharer::shareText(QString text, QString subject) {
    texts.append(text);
    subjects.append(subject);
    co_return accepts;
}

DataManagementFixture::DataManagementFixture() = default;

// Adds the user, area, turns and pre-sale first, because the later rows refer to their ids. The
// ids are literals, so a second call on the same database would insert the same ones again.
void DataManagementFixture::fillEveryTable() {
    auto& db = scope.db;
    const qint64 at = storedMoment().toSecsSinceEpoch();
    db.addUser(QStringLiteral("u1"), QStringLiteral("Lucía"));
    db.addArea(QStringLiteral("a1"), QStringLiteral("Cocina"));
    db.addWorkingTurn(QStringLiteral("t1"), QStringLiteral("u1"), at);
    // t2 is the closed turn: it starts one day before the stored moment and, through the update
    // below, ends one hour before it. t1 gets no end time here.
    db.addWorkingTurn(QStringLiteral("t2"), QStringLiteral("u1"), at - 86400);
    db.execute(QStringLiteral(
                   "UPDATE working_turns SET end_time = ?, declared_cash = 80.5, closed_by_user_id = 'u1' "
                   "WHERE id = 't2'"),
               {at - 3600});
    db.addCartInstance(QStringLiteral("ci1"), QStringLiteral("u1"));
    db.addPreSale(QStringLiteral("ps1"), QStringLiteral("ci1"));
    // The order matters for rows that name each other: category c1 comes before product p1, sale
    // s1 before its return, and currency cur-x before its rate. p2 leaves out the optional columns
    // and is inactive, as a contrast to the complete p1. The colour 4278190080 is above
    // 2147483647, so it does not fit a signed 32-bit integer.
    const QStringList inserts{
        "INSERT INTO product_categories (id, name, icon_code, created_at) VALUES ('c1', 'Bebidas', 57000, "
        "%1)",
        "INSERT INTO products (id, name, code, unitary_price_buy, unitary_price_sell, stock, stock_min, "
        "category_id, description, active) VALUES ('p1', 'Agua', 'A1', 4.5, 10.0, 5, 1, 'c1', 'Fría', 1)",
        "INSERT INTO products (id, name, code, unitary_price_sell, stock, active) VALUES ('p2', 'Pan', 'P2', "
        "2, 0, 0)",
        "INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, stock_min, unit) "
        "VALUES ('i1', 'Harina', 'H1', 2.0, 3.5, 1.0, 'kg')",
        "INSERT INTO stock_movements (id, entity_type, entity_id, movement_type, quantity, user_id, "
        "working_turn_id, created_at) VALUES ('m1', 'product', 'p1', 'adjustment', 2.0, 'u1', 't1', %1)",
        "INSERT INTO mermas (id, entity_type, entity_id, reason, quantity, user_id, created_at) "
        "VALUES ('me1', 'ingredient', 'i1', 'expired', 1.5, 'u1', %1)",
        "INSERT INTO sales (id, total, amount_paid, change, working_turn_id, payment_method, "
        "served_by_user_id, "
        "created_at) VALUES ('s1', 10.0, 20.0, 10.0, 't1', 'Efectivo', 'u1', %1)",
        "INSERT INTO sale_returns (id, sale_id, reason, user_id, total, created_at) "
        "VALUES ('r1', 's1', 'damaged', 'u1', 10.0, %1)",
        "INSERT INTO purchases (id, total, user_id, created_at) VALUES ('pu1', 25.0, 'u1', %1)",
        "INSERT INTO comandas (id, area_id, pre_sale_id, working_turn_id, status, priority, created_at) "
        "VALUES ('k1', 'a1', 'ps1', 't1', 'pendiente', 2, %1)",
        "INSERT INTO customers (id, name, phone, created_at) VALUES ('cu1', 'Ana', '555', %1)",
        "INSERT INTO suppliers (id, name, created_at) VALUES ('su1', 'Molino', %1)",
        "INSERT INTO expenses (id, category, description, amount, user_id, created_at) "
        "VALUES ('e1', 'Luz', 'Factura', 50.0, 'u1', %1)",
        "INSERT INTO fixed_expenses (id, category, description, amount, user_id, frequency, schedule_data, "
        "created_at) VALUES ('f1', 'Renta', 'Local', 500.0, 'u1', 'monthly', '{}', %1)",
        "INSERT INTO expense_categories (id, name, created_at) VALUES ('ec1', 'Servicios', %1)",
        "INSERT INTO payment_methods (id, label, icon_code, color_value, sort_order) "
        "VALUES ('pm-test', 'Vale', -3, 4278190080, 9)",
        "INSERT INTO currencies (id, code, name, exchange_rate, symbol) VALUES ('cur-x', 'XYZ', 'Equis', "
        "1.5, 'X')",
        "INSERT INTO exchange_rates (id, currency_id, rate, created_at) VALUES ('x1', 'cur-x', 1.5, %1)",
        "INSERT INTO audit_logs (id, action, entity_type, user_id, user_name, user_role, created_at) "
        "VALUES ('al1', 'login', 'user', 'u1', 'Lucía', 'admin', %1)",
    };
    // Puts the epoch seconds in place of %1. Statements without the marker skip arg(), which would
    // otherwise log a warning about a missing placeholder.
    for (const QString& insert : inserts)
        db.execute(insert.contains(QLatin1String("%1")) ? insert.arg(at) : insert);
}

// Returns one string per export, the entity type and the details joined by a space. The filter on
// the action leaves out other entries, such as the login row al1, and rowid gives the order of
// insertion even when times are equal.
QStringList DataManagementFixture::exportEntries() {
    return scope.db.run([](Connection& connection) {
        QStringList details;
        for (const auto& row : connection.select(QStringLiteral(
                 "SELECT entity_type, details FROM audit_logs WHERE action = 'exportData' ORDER BY rowid")))
            details.append(dao::textValue(row.value(0)) + QLatin1Char(' ') + dao::textValue(row.value(1)));
        return details;
    });
}

} // namespace brixo::test
