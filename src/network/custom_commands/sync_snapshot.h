#pragma once

#include "data/records/json_value.h"
#include "data/records/sync_log.h"

#include <QCoroTask>
#include <vector>

namespace brixo {

class AppDatabase;
class Connection;

// Every replicated table as entity JSON rows, and the journal's last sequence number that those rows
// already contain.
struct ConsistentSnapshot {
    Json tables = Json::object(); // the 32 table keys in sending order, each a list of rows
    qint64 lastSeq = 0;
};

// The newest audit entries a snapshot carries.
inline constexpr int snapshotAuditLimit = 100000;

// The 32 tables, areas first and payment methods last; products and ingredients with their images, users
// with their module names and no password.
[[nodiscard]] Json getAllData(Connection& connection, AppDatabase& database);

// The rows and the last sequence number are read in one transaction, and every command journals inside its
// own, so a client that applies the snapshot and then each later entry misses and repeats none. Read beside
// the worker: writes go on meanwhile.
[[nodiscard]] QCoro::Task<ConsistentSnapshot> getConsistentSnapshot(AppDatabase& database);
// At most one page of the entries after seq, ascending.
[[nodiscard]] QCoro::Task<std::vector<SyncLog>> getEntriesSince(AppDatabase& database, qint64 seq);
// 0 when the journal is empty.
[[nodiscard]] QCoro::Task<qint64> getLastSeq(AppDatabase& database);

} // namespace brixo
