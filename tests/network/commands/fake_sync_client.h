#pragma once

#include "network/commands/sync_client_link.h"

namespace brixo::test {

// A sync client whose state and gateway a test sets.
class FakeClient final : public SyncClientLink {
public:
    [[nodiscard]] SyncClientState state() const override { return clientState; }
    [[nodiscard]] CommandGateway* commandGateway() const override { return gateway; }

    SyncClientState clientState = SyncClientState::connected;
    CommandGateway* gateway = nullptr;
};

} // namespace brixo::test
