/*
 * Overwrites the creation stamp of one stored row by picking a fixed UPDATE for its table and
 * binding values in the order of its placeholders. backdate() checks the arguments and builds the
 * list, statementOf() supplies the text, and the two must agree: three values for comandas, two
 * for the other tables. An id that matches no row changes nothing and raises no error.
 */
#include "data/daos/backdating_dao.h"

#include "data/converters/date_time_converter.h"

#include <stdexcept>

namespace brixo {

namespace {

const char* statementOf(BackdatedTable table) {
    switch (table) {
    case BackdatedTable::auditLogs:
        return "UPDATE audit_logs SET created_at = ? WHERE id = ?";
    case BackdatedTable::comandas:
        // An absent update time keeps the stored one.
        return "UPDATE comandas SET created_at = ?, updated_at = COALESCE(?, updated_at) WHERE id = ?";
    case BackdatedTable::purchases:
        return "UPDATE purchases SET created_at = ? WHERE id = ?";
    case BackdatedTable::mermas:
        return "UPDATE mermas SET created_at = ? WHERE id = ?";
    case BackdatedTable::stockMovements:
        return "UPDATE stock_movements SET created_at = ? WHERE id = ?";
    case BackdatedTable::saleReturns:
        return "UPDATE sale_returns SET created_at = ? WHERE id = ?";
    }
    // Reached by a value cast from outside the enum, before anything is executed.
    throw std::invalid_argument("unknown backdated table");
}

} // namespace

void BackdatingDao::backdate(Connection& connection, BackdatedTable table, const QString& id,
                             const QDateTime& createdAt, const std::optional<QDateTime>& updatedAt) const {
    if (updatedAt && table != BackdatedTable::comandas)
        throw std::invalid_argument("only comandas keep an update time");
    std::vector<SqlValue> args;
    args.reserve(3);
    args.emplace_back(dateTimeToSeconds(createdAt));
    // The comandas statement has a middle placeholder, so something must be bound between the
    // stamp and the id; monostate stands for NULL, which COALESCE skips.
    if (table == BackdatedTable::comandas) {
        if (updatedAt)
            args.emplace_back(dateTimeToSeconds(*updatedAt));
        else
            args.emplace_back(std::monostate{});
    }
    args.emplace_back(id);
    connection.execute(QString::fromLatin1(statementOf(table)), args);
}

} // namespace brixo
