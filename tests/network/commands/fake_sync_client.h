#pragma once

#include "network/commands/sync_client_link.h"

namespace brixo::test {

// A sync client whose state and gateway a test sets.
class FakeClient final : public SyncClientLink {
public:
    [[nodiscard]] SyncClientState state() const override { return clientState; }
    // The test owns the gateway.
    [[nodiscard]] std::shared_ptr<CommandGateway> commandGateway() const override {
        return {std::shared_ptr<void>(), gateway};
    }

    SyncClientState clientState = SyncClientState::connected;
    CommandGateway* gateway = nullptr;
};

} // namespace brixo::test
