#pragma once

#include "data/repositories/app_setting_repository.h"
#include "network/remote/base_remote_repository.h"

#include <QMap>
#include <QObject>
#include <map>

namespace brixo::test {

// Stands in for the query manager: every request is logged as {"query", "params", "once"}; a watched or
// one-shot query is answered at once with its canned rows (none: an empty list), and push() sends a new
// list to the live watches of a query.
class RecordingQueries final : public RemoteQueries {
public:
    WatchHandle watchQuery(QString queryType, std::optional<Json> params, RowsHandler onRows,
                           ErrorHandler onError) override;
    QCoro::Task<QueryRows> queryOnce(QString queryType, std::optional<Json> params) override;

    void push(const QString& queryType, const QueryRows& rows);
    void fail(const QString& queryType, const QString& message);
    [[nodiscard]] int liveCount() const { return int(m_live.size()); }

    // The log, shared with the gateway's so that one list keeps the order of reads and writes.
    Json* log = nullptr;
    std::map<QString, QueryRows> answers;

private:
    struct Live {
        QString queryType;
        RowsHandler onRows;
        ErrorHandler onError;
    };
    std::map<int, Live> m_live;
    int m_next = 0;
};

// Stands in for the command gateway: logs {"command", "entityType", "entityId", "action", "data"} and
// answers with `answer`, or the answer given for the action.
class RecordingGateway final : public CommandGateway {
public:
    QCoro::Task<CommandResult> sendCommand(Command command) override;

    Json* log = nullptr;
    std::vector<Command> commands;
    std::optional<CommandResult> answer;
    std::map<QString, CommandResult> answerFor;
};

// The PC's own settings table, in memory.
class MemoryAppSettings final : public AppSettingRepository {
public:
    WatchStream<QMap<QString, QString>> watchAll() override;
    QCoro::Task<> set(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QMap<QString, QString> values;
};

// A recording query manager and gateway sharing one log.
struct RecordingRemote {
    RecordingRemote();
    [[nodiscard]] RemoteContext context() const { return {queries, gateway}; }

    Json log = Json::array();
    std::shared_ptr<RecordingQueries> queries = std::make_shared<RecordingQueries>();
    std::shared_ptr<RecordingGateway> gateway = std::make_shared<RecordingGateway>();
};

// A successful result with an entity id and data.
[[nodiscard]] CommandResult okResult(const QString& entityId = QStringLiteral("new-id"),
                                     std::optional<Json> data = std::nullopt);
[[nodiscard]] CommandResult refusedResult(const QString& message);

// The value a stream delivers first, after running the event loop a little.
template <class T>
std::optional<T> firstValue(const WatchStream<T>& stream, std::exception_ptr* error = nullptr) {
    QObject receiver;
    std::optional<T> value;
    WatchHandle handle = stream.listen(
        [&value](T result) {
            if (!value)
                value = std::move(result);
        },
        &receiver,
        [error](std::exception_ptr failure) {
            if (error)
                *error = failure;
        });
    return value;
}

// The text of a task's failure, empty when it succeeds.
template <class T> QString failureText(QCoro::Task<T> task);

} // namespace brixo::test

#include "recording_remote_impl.h"
