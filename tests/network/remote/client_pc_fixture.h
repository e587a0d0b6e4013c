#pragma once

#include "../server/sync_server_fixture.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"
#include "network/commands/command_gateway_provider.h"
#include "network/remote/remote_query_manager_provider.h"

#include <memory>

namespace brixo {
class ClientCommandGateway;
class SyncClient;
} // namespace brixo

namespace brixo::test {

// A client PC signed in to the real sync server on 127.0.0.1: its own replica file in client mode, and the
// mode's repositories, which read and write through the connection. The server's file is `m_db`.
class ClientPcTest : public SyncServerTest {
protected:
    ClientPcTest();
    ~ClientPcTest() override;

    // Connects and signs in as the server's administrator Ana (id "admin", password "1234"); from then on the
    // providers hand out the remote repositories.
    void connectToServer();

    SyncTestScope replica;
    RemoteQueryManagerProvider queries;
    CommandGatewayProvider gateways{replica.db.app(), replica.users, replica.mode};
    RepositoryProviders providers{replica.db.app(), replica.interceptor, replica.mode};

private:
    class Link;
    std::unique_ptr<SyncClient> m_client;
    std::unique_ptr<ClientCommandGateway> m_gateway;
    std::unique_ptr<Link> m_link;
};

} // namespace brixo::test
