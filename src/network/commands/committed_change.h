#pragma once

#include "network/commands/operation.h"

#include <QString>
#include <optional>
#include <vector>

namespace brixo {

// One change that is in the database and in the sync log under its sequence number.
struct CommittedChange {
    Operation operation;
    qint64 seq = 0;
};

// The sync server's side that sends committed changes to the signed-in clients.
class ChangeBroadcaster {
public:
    virtual ~ChangeBroadcaster() = default;
    virtual void broadcastCommittedChanges(const std::vector<CommittedChange>& changes) = 0;
    virtual void broadcastChange(const QString& commandType, const Json& data, const QString& entityId,
                                 const QString& entityType, qint64 seq) = 0;
};

} // namespace brixo
