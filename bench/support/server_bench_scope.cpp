/*
 * Turns the inherited local scope into a server by its mode; signing in is a separate call.
 */
#include "server_bench_scope.h"

namespace brixo::bench {

ServerBenchScope::ServerBenchScope() {
    mode.setMode(SyncOperationMode::server);
}

void ServerBenchScope::signIn(const UserViewModel& user) {
    acting.signIn({user.id, user.name, user.role});
    auth.signIn(user);
}

} // namespace brixo::bench
