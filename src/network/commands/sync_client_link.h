#pragma once

namespace brixo {

class CommandGateway;

enum class SyncClientState { disconnected, connecting, connected, reconnecting, error };

// What the command side reads of the sync client: its state and, while connected, its gateway.
class SyncClientLink {
public:
    virtual ~SyncClientLink() = default;
    [[nodiscard]] virtual SyncClientState state() const = 0;
    // Null unless a connection is established.
    [[nodiscard]] virtual CommandGateway* commandGateway() const = 0;
};

} // namespace brixo
