/*
 * Saves a command's result as JSON text under its command id and rebuilds it when that id is
 * looked up. When the result data equals the command's own data, remember leaves it out and sets a
 * flag; find reads the flag and puts the data of the repeated command back.
 */
#include "network/commands/result_memory.h"

#include "data/app_database/app_database.h"
#include "data/records/json_reader.h"

namespace brixo {

std::optional<CommandResult> ResultMemory::find(Connection& connection, const QString& commandId,
                                                const std::optional<Json>& commandData) const {
    const std::optional<StoredCommandResult> stored =
        m_database.commandResultsDao().find(connection, commandId);
    if (!stored)
        return std::nullopt;
    const CommandResult result = CommandResult::fromJson(readJson(stored->result.toStdString()));
    // Without the flag the stored JSON is the whole result, data included.
    if (!stored->echoesData)
        return result;
    return CommandResult(result.commandId(), result.success(), result.seq(), result.resultEntityId(),
                         commandData, result.errorMessage(), result.timestamp());
}

void ResultMemory::remember(Connection& connection, const CommandResult& result,
                            const std::optional<Json>& commandData) const {
    // The command's own data (images and all) comes again with the command: only the rest is stored.
    const bool echoesData = result.resultData() == commandData;
    // Two empty values also compare equal, so a result without data for a command without data is
    // flagged too.
    const CommandResult kept = echoesData ? CommandResult(result.commandId(), result.success(), result.seq(),
                                                          result.resultEntityId(), std::nullopt,
                                                          result.errorMessage(), result.timestamp())
                                          : result;
    m_database.commandResultsDao().remember(connection, result.commandId(),
                                            QString::fromStdString(kept.toJson().dump()), echoesData);
}

} // namespace brixo
