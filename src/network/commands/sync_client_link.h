#pragma once

#include <QString>
#include <memory>

namespace brixo {

class CommandGateway;

enum class SyncClientState { disconnected, connecting, connected, reconnecting, error };

[[nodiscard]] QString syncClientStateName(SyncClientState state);
// The log lines' form: "SyncClientState." and the name.
[[nodiscard]] QString syncClientStateText(SyncClientState state);

// What the command side reads of the sync client: its state and, while connected, its gateway.
class SyncClientLink {
public:
    virtual ~SyncClientLink() = default;
    [[nodiscard]] virtual SyncClientState state() const = 0;
    // Null unless a connection is established. A holder may keep it past the connection's end, when it
    // refuses every command.
    [[nodiscard]] virtual std::shared_ptr<CommandGateway> commandGateway() const = 0;
};

} // namespace brixo
