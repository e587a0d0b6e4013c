#pragma once

#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"
#include "network/commands/mutation_service.h"
#include "network/commands/sync_operation_mode.h"
#include "network/interceptor/sync_interceptor.h"

#include <vector>

namespace brixo {

class AppDatabase;

// The audit rows of a signed-in device's command. They are the rows the same write leaves when it is made
// at this PC (the interceptor's captures, read after the work inside the command's transaction), stamped
// with the user of the connection the command came on; their "auditLog" creates are handed back to be
// journalled with the command, so that every replica lists them. A command nothing audits writes none.
class CommandAudit {
public:
    explicit CommandAudit(AppDatabase& database);

    std::vector<Operation> operator()(Connection& connection, const Command& command,
                                      const MutationService::CommandWork& work,
                                      const std::optional<ActingUser>& user) const;

private:
    AppDatabase& m_database;
    // The captures read the acting user from the step's context, never from here.
    FixedActingUser m_nobody{std::nullopt};
    AuditService m_audit{m_database, m_nobody};
    OperationModeHolder m_mode;
    SyncInterceptor m_captures{m_database, m_audit, m_mode};
};

} // namespace brixo
