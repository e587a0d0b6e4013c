#include "recording_remote.h"

#include <nlohmann/json.hpp>

namespace brixo::test {

namespace {

// A missing value is logged as null, which keeps it apart from an empty string.
Json text(const std::optional<QString>& value) {
    return value ? Json(value->toStdString()) : Json();
}

} // namespace

WatchHandle RecordingQueries::watchQuery(QString queryType, std::optional<Json> params, RowsHandler onRows,
                                         ErrorHandler onError) {
    // Logging "absent" separates a call without params from one that passes a JSON null.
    log->push_back(
        {{"query", queryType.toStdString()}, {"params", params ? *params : Json("absent")}, {"once", false}});
    const int id = m_next++;
    // Registered before the first answer, so the watch is already live while its handler runs.
    m_live[id] = Live{queryType, onRows, onError};
    const auto canned = answers.find(queryType);
    onRows(canned == answers.end() ? QueryRows{} : canned->second);
    return WatchHandle::onStop([this, id] { m_live.erase(id); });
}

QCoro::Task<QueryRows> RecordingQueries::queryOnce(QString queryType, std::optional<Json> params) {
    log->push_back(
        {{"query", queryType.toStdString()}, {"params", params ? *params : Json("absent")}, {"once", true}});
    const auto canned = answers.find(queryType);
    co_return canned == answers.end() ? QueryRows{} : canned->second;
}

void RecordingQueries::push(const QString& queryType, const QueryRows& rows) {
    // Works on a copy because a handler may stop or start watches, which would change the map
    // during the loop. A watch stopped midway still gets this round.
    const auto live = m_live;
    for (const auto& [id, watch] : live)
        if (watch.queryType == queryType)
            watch.onRows(rows);
}

void RecordingQueries::fail(const QString& queryType, const QString& message) {
    // Copied for the same reason as in push(). The watches stay registered after the error.
    const auto live = m_live;
    for (const auto& [id, watch] : live)
        if (watch.queryType == queryType)
            watch.onError(std::make_exception_ptr(StateError(message)));
}

// Logs the command before choosing the answer, so refused commands appear too. The answer for the
// custom action comes first, then the general one, then a default success with the id "new-id".
QCoro::Task<CommandResult> RecordingGateway::sendCommand(Command command) {
    log->push_back({{"command", toName(command.type()).toStdString()},
                    {"entityType", command.entityType().toStdString()},
                    {"entityId", text(command.entityId())},
                    {"action", text(command.customAction())},
                    {"data", command.data().value_or(Json())}});
    commands.push_back(command);
    if (command.customAction())
        if (const auto it = answerFor.find(*command.customAction()); it != answerFor.end())
            co_return it->second;
    co_return answer.value_or(okResult());
}

WatchStream<QMap<QString, QString>> MemoryAppSettings::watchAll() {
    return WatchStream<QMap<QString, QString>>(
        [this](WatchStream<QMap<QString, QString>>::ResultHandler onResult, QObject*,
               Database::ErrorHandler) {
            // Hands over the current values once; set() and remove() do not notify listeners
            // afterwards.
            onResult(values);
            return WatchHandle();
        });
}

QCoro::Task<> MemoryAppSettings::set(QString key, QString value) {
    values.insert(key, value);
    co_return;
}

QCoro::Task<> MemoryAppSettings::remove(QString key) {
    values.remove(key);
    co_return;
}

RecordingRemote::RecordingRemote() {
    // Both recorders point into this object's own log, so they must not be used once it is gone,
    // even though context() shares their ownership.
    queries->log = &log;
    gateway->log = &log;
}

CommandResult okResult(const QString& entityId, std::optional<Json> data) {
    // The command id is the fixed text "cmd", not the id of the command being answered.
    return CommandResult::ok(QStringLiteral("cmd"), std::move(data), entityId);
}

CommandResult refusedResult(const QString& message) {
    return CommandResult::error(QStringLiteral("cmd"), message);
}

} // namespace brixo::test
