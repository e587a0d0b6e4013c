/*
 * Stores command results by command id and reads them back. Each write also trims the table, so it
 * stays bounded without a separate cleanup.
 */
#include "data/daos/command_results_dao.h"

#include "data/daos/dao_support.h"

namespace brixo {

std::optional<StoredCommandResult> CommandResultsDao::find(Connection& connection,
                                                           const QString& commandId) const {
    return dao::selectRecord<CommandResultsTable>(
        connection, QStringLiteral("SELECT * FROM command_results WHERE command_id = ?"), {commandId});
}

void CommandResultsDao::remember(Connection& connection, const QString& commandId, const QString& result,
                                 bool echoesData) const {
    connection.execute(
        QStringLiteral("INSERT OR REPLACE INTO command_results (command_id, result, echoes_data, "
                       "created_at) VALUES (?, ?, ?, ?)"),
        {commandId, result, qint64(echoesData ? 1 : 0), dao::nowSeconds()});
    // Runs after the insert so that MAX(rowid) counts the new row. With a highest rowid of 1000,
    // rows up to 800 go and 801 to 1000 stay.
    connection.execute(QStringLiteral("DELETE FROM command_results WHERE rowid <= (SELECT MAX(rowid) FROM "
                                      "command_results) - ?"),
                       {qint64(kept)});
}

} // namespace brixo
