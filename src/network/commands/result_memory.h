#pragma once

#include "network/commands/command_result.h"

#include <QString>
#include <optional>

namespace brixo {

class AppDatabase;
class Connection;

// The results of the last successful commands by command id, kept in the database and written in each
// command's own transaction: a command that committed is remembered even when the server stops before its
// answer leaves, and a client that sends it again after a restart gets the first result.
class ResultMemory {
public:
    explicit ResultMemory(AppDatabase& database)
        : m_database(database) {}

    // The remembered result of the command, its data the command's own (as sent again) when the result
    // carried the command's data back.
    [[nodiscard]] std::optional<CommandResult> find(Connection& connection, const QString& commandId,
                                                    const std::optional<Json>& commandData) const;
    // commandData: what the result carries back when it carries the command's own data.
    void remember(Connection& connection, const CommandResult& result,
                  const std::optional<Json>& commandData) const;

private:
    AppDatabase& m_database;
};

} // namespace brixo
