/*
 * Answers the questions the user rules ask of the database (is there another admin, do other rows
 * name this user) and offers a bulk read of area links and a direct password write. The functions
 * keep no state, and the checks change nothing.
 */
#include "data/daos/user_admin_queries.h"

#include "data/daos/dao_support.h"
#include "data/database/connection.h"

#include <QStringList>

namespace brixo::user_admin {

bool adminExistsBesides(Connection& connection, const QString& userId) {
    return !connection
                .select(QStringLiteral("SELECT 1 FROM users WHERE role = 'admin' AND id <> ? LIMIT 1"),
                        {userId})
                .empty();
}

bool hasHistory(Connection& connection, const QString& userId) {
    // Each entry is the tail of a subquery. All of them use ?1, so the joined statement needs the
    // user id bound once, however many tables are listed; a plain ? would ask for one value per
    // use.
    static const char* const references[] = {
        "working_turns WHERE opened_by_user_id = ?1 OR closed_by_user_id = ?1",
        "sales WHERE served_by_user_id = ?1",
        "cart_instances WHERE user_id = ?1",
        "stock_movements WHERE user_id = ?1",
        "mermas WHERE user_id = ?1",
        "sale_returns WHERE user_id = ?1",
        "purchases WHERE user_id = ?1",
        "expenses WHERE user_id = ?1",
        "fixed_expenses WHERE user_id = ?1",
        "audit_logs WHERE user_id = ?1",
    };
    QStringList exists;
    for (const char* reference : references)
        exists << QStringLiteral("EXISTS (SELECT 1 FROM %1)").arg(QLatin1String(reference));
    // Has no outer FROM, so it yields exactly one row and front() is valid even when all the
    // tables are empty. One EXISTS that holds makes the whole OR 1.
    const auto rows = connection.select(QStringLiteral("SELECT ") + exists.join(QStringLiteral(" OR ")) +
                                            QStringLiteral(" AS used"),
                                        {userId});
    return dao::integerValue(rows.front().value(0)) != 0;
}

std::vector<UserArea> allUserAreas(Connection& connection) {
    return dao::selectRecords<UserAreasTable>(connection,
                                              QStringLiteral("SELECT * FROM user_areas ORDER BY rowid"));
}

void storePassword(Connection& connection, const QString& userId, const QString& stored) {
    connection.execute(QStringLiteral("UPDATE users SET password = ?, updated_at = ? WHERE id = ?"),
                       {stored, dao::nowSeconds(), userId});
}

} // namespace brixo::user_admin
