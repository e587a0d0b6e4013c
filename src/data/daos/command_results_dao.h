#pragma once

#include "data/database/connection.h"
#include "data/records/stored_command_result.h"

#include <QString>
#include <optional>

namespace brixo {

// The server's memory of the results of its last successful commands (table command_results), so that a
// command sent again, even after a restart, gets its first result instead of running twice. Written in
// the command's own transaction. Runs on the database worker.
class CommandResultsDao {
public:
    // How many of the newest results are kept.
    static constexpr int kept = 200;

    [[nodiscard]] std::optional<StoredCommandResult> find(Connection& connection,
                                                          const QString& commandId) const;
    // echoesData: the result's data is the command's own, which a repeat of the command carries again, so
    // it is not stored twice.
    void remember(Connection& connection, const QString& commandId, const QString& result,
                  bool echoesData) const;
};

} // namespace brixo
