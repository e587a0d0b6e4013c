#pragma once

#include "core/exceptions/dao_errors.h"
#include "core/logging/app_logger.h"
#include "data/daos/dao_test_database.h"
#include "network/commands/fake_sync_client.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/command.h"
#include "network/commands/command_gateway.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoroTask>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace brixo::test {

inline Json payloadOf(const SyncLog& entry) {
    return Json::parse(entry.payload.toStdString());
}

// Keeps the order in which the object is iterated, so that tests can compare key order.
inline std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

struct Broadcast {
    QString type;
    Json data;
    QString entityId;
    QString entityType;
    qint64 seq = 0;
    // Sync-log rows a second connection sees at that moment: only committed ones.
    qint64 committedRows = 0;
};

// Records what is broadcast and, through committedRows, whether the journal rows were already
// committed when it happened.
class RecordingBroadcaster final : public ChangeBroadcaster {
public:
    explicit RecordingBroadcaster(QString filePath)
        : m_filePath(std::move(filePath)) {}

    void broadcastCommittedChanges(const std::vector<CommittedChange>&) override {}
    void broadcastChange(const QString& type, const Json& data, const QString& entityId,
                         const QString& entityType, qint64 seq) override {
        // Thrown before anything is recorded, so a failing broadcast leaves changes untouched.
        if (failing)
            throw PlainError(QStringLiteral("socket gone"));
        changes.push_back({type, data, entityId, entityType, seq, committedRows()});
    }

    std::vector<Broadcast> changes;
    bool failing = false;

private:
    // Opens its own read-only connection, because the writer's connection would also see its
    // uncommitted rows. If opening or preparing fails, the statement stays null, stepping it
    // yields no row, and the result is -1, which can't be mistaken for an empty table. The
    // statement is finalised first, since SQLite won't close a connection that has open ones.
    [[nodiscard]] qint64 committedRows() const {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(m_filePath.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM sync_logs", -1, &statement, nullptr);
        const qint64 rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(handle);
        return rows;
    }

    QString m_filePath;
};

// Answers each command with answer(command); success by default.
class FakeGateway final : public CommandGateway {
public:
    // The command is recorded before it is answered, so sent also holds those for which answer
    // reports a failure.
    QCoro::Task<CommandResult> sendCommand(Command command) override {
        sent.push_back(command);
        co_return answer ? answer(command) : CommandResult::ok(command.id());
    }

    std::vector<Command> sent;
    std::function<CommandResult(const Command&)> answer;
};

// The interceptor over a real database, with the signed-in user "u1" (Ana, admin), a broadcast recorder
// and a client link whose gateway is a fake.
class InterceptorTest : public ::testing::Test {
protected:
    InterceptorTest() {
        db.addUser("u1", "Ana");
        users.signIn({"u1", "Ana", UserRole::admin});
        interceptor.setChangeBroadcaster(&broadcaster);
        client.gateway = &gateway;
        interceptor.setSyncClientLink(&client);
        AppLogger::setSink([this](const LogRecord& record) { logLines.push_back(record.message); });
    }
    // The sink captures this fixture, so it must be removed before logLines is destroyed.
    ~InterceptorTest() override { AppLogger::setSink({}); }

    // The failure's message, or empty when the task succeeds (waitFor does not hand on an exception).
    static QString failureOf(QCoro::Task<> task) {
        // The inner coroutine turns the exception into a return value while it is still inside the
        // task. Only TextFormError is translated.
        auto wrapped = [](QCoro::Task<> inner) -> QCoro::Task<QString> {
            try {
                co_await std::move(inner);
                co_return QString();
            } catch (const TextFormError& error) {
                co_return error.message();
            }
        };
        return QCoro::waitFor(wrapped(std::move(task)));
    }

    QString capture(const Capture& step) { return failureOf(interceptor.capture(step)); }

    // Reads from sequence 0, that is, the journal from its start.
    std::vector<SyncLog> journal() {
        return db.run([this](Connection& c) { return db.app().syncLogsDao().getEntriesSince(c, 0); });
    }

    std::vector<QString> journalEntityTypes() {
        std::vector<QString> types;
        for (const SyncLog& entry : journal())
            types.push_back(entry.entityType);
        return types;
    }

    // Matches the whole message, not a part of it.
    [[nodiscard]] bool logged(const QString& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }

    // The order matters: audit, broadcaster and interceptor are initialised from db, and
    // interceptor also from audit and mode, so these come first and are destroyed later.
    DaoTestDatabase db;
    SignedInUserHolder users;
    AuditService audit{db.app(), users};
    OperationModeHolder mode;
    RecordingBroadcaster broadcaster{db.app().filePath()};
    FakeGateway gateway;
    FakeClient client;
    SyncInterceptor interceptor{db.app(), audit, mode};
    std::vector<QString> logLines;
};

} // namespace brixo::test
