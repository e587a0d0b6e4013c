#pragma once

#include "interceptor_fixture.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace brixo::test {

// A server PC: writes and their captures committed together, as the local repositories run them.
class PosStockCaptureTest : public InterceptorTest {
protected:
    PosStockCaptureTest() { mode.setMode(SyncOperationMode::server); }

    // The write and the captures it returns in one transaction, then the sends.
    void commit(const std::function<std::vector<Capture>(Connection&)>& write);
    // A capture's database step alone, in its own transaction: what would go out, unsent.
    [[nodiscard]] CapturedChanges record(const Capture& capture);

    // The journal after `afterSeq`, one line per row: "<op> <entityType> <entityId>".
    [[nodiscard]] QStringList journalLines(qint64 afterSeq = 0);
    // The data of the journal rows after `afterSeq`, without the audit rows' "auditLog" creates.
    [[nodiscard]] std::vector<Json> journalledData(qint64 afterSeq = 0);
    [[nodiscard]] qint64 lastSeq();
    [[nodiscard]] std::optional<QString> lastAuditDetails();
    [[nodiscard]] QString lastAuditId();
};

// "<op> <entityType> <entityId>" of a change.
[[nodiscard]] QString changeLine(const QString& type, const QString& entityType, const QString& entityId);
// The keys of a data object in their order, comma-separated.
[[nodiscard]] QString keyList(const Json& data);

} // namespace brixo::test
