#pragma once

#include "data/app_database/app_database.h"
#include "data/repositories/watch_stream.h"
#include "data/repositories/write_report.h"
#include "network/commands/command_result.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoroTask>
#include <optional>
#include <utility>
#include <vector>

namespace brixo {

// What a local write's body answers: its result and the capture step that reports it (empty: none).
template <class Result> struct Reported {
    Result result;
    Capture capture;
};

// The common path of every local write: the DAO calls and the capture's database step run in one run()
// body and one transaction, so the journal and the audit row commit or roll back with the write (a failing
// step undoes the write and reaches the caller); the capture's send follows the commit.
class LocalWriter {
public:
    LocalWriter(AppDatabase& database, SyncInterceptor& interceptor)
        : m_database(database)
        , m_interceptor(interceptor) {}

    [[nodiscard]] AppDatabase& database() const { return m_database; }
    [[nodiscard]] SyncInterceptor& interceptor() const { return m_interceptor; }

    // A read: body(Connection&) on the worker.
    template <class Body> auto read(Body body) { return m_database.database().run(std::move(body)); }
    // A watch stream of the DAO's query.
    template <class T> [[nodiscard]] WatchStream<T> stream(WatchQuery<T> query) {
        return databaseStream<T>(m_database.database(), std::move(query));
    }

    // body(Connection&) -> Capture.
    template <class Body> QCoro::Task<> write(Body body);
    // body(Connection&) -> Reported<Result>; answers the result.
    template <class Result, class Body> QCoro::Task<Result> writeWithResult(Body body);

    // change(Connection&) and then the caller's report, made from change's result where it has one.
    template <class Change> QCoro::Task<> apply(Change change, Capture report);
    template <class Result, class Change>
    QCoro::Task<Result> applyWithResult(Change change, ResultReport<Result> report);

    // The generic writes of a row record. insert(Connection&) -> the new id, update(Connection&) and
    // remove(Connection&) write; read(Connection&, id) -> the stored row, which report(row) -> Capture
    // reports (nothing when the row is not found: reports describe what is stored).
    template <class Insert, class Read, class Report>
    QCoro::Task<CommandResult> create(Insert insert, Read read, Report report, bool answersId);
    template <class Update, class Read, class Report>
    QCoro::Task<CommandResult> update(QString id, Update update, Read read, Report report);
    template <class Remove> QCoro::Task<CommandResult> remove(Remove remove, Capture report);

private:
    AppDatabase& m_database;
    SyncInterceptor& m_interceptor;
};

// The answer of a local generic write: success, no command id, no seq.
[[nodiscard]] CommandResult localSuccess(std::optional<QString> resultEntityId = std::nullopt);

// A step that routes ready operations by mode, without an audit row (as onOperation does).
[[nodiscard]] Capture routeOperations(std::vector<Operation> operations);
[[nodiscard]] Capture routeOperation(Operation operation);

// A caller's report made from the write's result, or none.
template <class Result, class Report>
[[nodiscard]] Capture reportOf(const Report& report, const Result& result) {
    return report ? report(result) : Capture{};
}

template <class Result, class Body> QCoro::Task<Result> LocalWriter::writeWithResult(Body body) {
    const CaptureContext context = m_interceptor.captureContext();
    auto job = [this, &context, &body](Connection& connection) {
        return connection.transaction([&] {
            Reported<Result> reported = body(connection);
            CapturedChanges changes;
            if (reported.capture)
                changes = m_interceptor.record(connection, context, reported.capture);
            return std::pair<Result, CapturedChanges>(std::move(reported.result), std::move(changes));
        });
    };
    std::pair<Result, CapturedChanges> done = co_await m_database.database().run(std::move(job));
    co_await m_interceptor.send(std::move(done.second));
    co_return std::move(done.first);
}

template <class Body> QCoro::Task<> LocalWriter::write(Body body) {
    auto withResult = [&body](Connection& connection) { return Reported<bool>{true, body(connection)}; };
    co_await writeWithResult<bool>(std::move(withResult));
}

template <class Insert, class Read, class Report>
QCoro::Task<CommandResult> LocalWriter::create(Insert insert, Read read, Report report, bool answersId) {
    auto body = [&](Connection& connection) {
        QString id = insert(connection);
        const auto row = read(connection, id);
        return Reported<QString>{std::move(id), row ? report(*row) : Capture{}};
    };
    const QString id = co_await writeWithResult<QString>(std::move(body));
    co_return localSuccess(answersId ? std::optional<QString>(id) : std::nullopt);
}

template <class Update, class Read, class Report>
QCoro::Task<CommandResult> LocalWriter::update(QString id, Update update, Read read, Report report) {
    auto body = [&](Connection& connection) {
        update(connection);
        const auto row = read(connection, id);
        return row ? report(*row) : Capture{};
    };
    co_await write(std::move(body));
    co_return localSuccess();
}

template <class Remove> QCoro::Task<CommandResult> LocalWriter::remove(Remove remove, Capture report) {
    co_await apply(std::move(remove), std::move(report));
    co_return localSuccess();
}

template <class Change> QCoro::Task<> LocalWriter::apply(Change change, Capture report) {
    auto body = [&](Connection& connection) {
        change(connection);
        return report;
    };
    co_await write(std::move(body));
}

template <class Result, class Change>
QCoro::Task<Result> LocalWriter::applyWithResult(Change change, ResultReport<Result> report) {
    auto body = [&](Connection& connection) {
        Result result = change(connection);
        Capture capture = reportOf(report, result);
        return Reported<Result>{std::move(result), std::move(capture)};
    };
    co_return co_await writeWithResult<Result>(std::move(body));
}

} // namespace brixo
