#pragma once

#include "data/daos/dao_test_database.h"
#include "network/commands/audit_service.h"
#include "network/commands/committed_change.h"
#include "network/interceptor/sync_interceptor.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace brixo::test {

// Every change event the sync server would send.
class BroadcastRecorder final : public ChangeBroadcaster {
public:
    struct Event {
        QString type;
        QString entityType;
        QString entityId;
        qint64 seq = 0;
    };

    void broadcastCommittedChanges(const std::vector<CommittedChange>&) override {}
    void broadcastChange(const QString& commandType, const Json&, const QString& entityId,
                         const QString& entityType, qint64 seq) override {
        events.push_back({commandType, entityType, entityId, seq});
    }

    std::vector<Event> events;
};

// A server PC with a signed-in user, its interceptor over a real database and a recorded broadcast.
class CaptureFixture {
public:
    CaptureFixture();

    // The write and the captures it returns in one transaction, as a repository runs them, then the sends.
    void commit(const std::function<std::vector<Capture>(Connection&)>& write);
    // The database steps alone (no write), in one transaction: what would go out, unsent.
    [[nodiscard]] CapturedChanges record(const Capture& capture);

    // The journal after `afterSeq`, one line per row: "<op> <entityType> <entityId>".
    [[nodiscard]] QStringList journal(qint64 afterSeq = 0);
    // The journal rows' data after `afterSeq`, without the audit rows' "auditLog" creates.
    [[nodiscard]] std::vector<Json> journalledData(qint64 afterSeq = 0);
    [[nodiscard]] qint64 lastSeq();
    [[nodiscard]] std::optional<QString> lastAuditDetails();

    DaoTestDatabase db;
    SignedInUserHolder users;
    AuditService audit{db.app(), users};
    OperationModeHolder mode;
    SyncInterceptor interceptor{db.app(), audit, mode};
    BroadcastRecorder broadcasts;
};

// "<op> <entityType> <entityId>" of a change.
[[nodiscard]] QString changeLine(const QString& type, const QString& entityType, const QString& entityId);
// The keys of a data object in their order, comma-separated.
[[nodiscard]] QString keysOf(const Json& data);

} // namespace brixo::test
