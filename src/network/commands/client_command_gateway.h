#pragma once

#include "network/commands/command_gateway.h"

#include <QHash>
#include <chrono>
#include <memory>
#include <optional>

namespace brixo {

class CommandChannel;
class PendingCommand;

// Sends each command to the server over the sync connection and completes it with the result that
// carries its id, in whatever order results arrive. Lives from a connection's start to its end.
class ClientCommandGateway final : public CommandGateway {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{10000};

    // Subscribes to the channel's results at once.
    explicit ClientCommandGateway(CommandChannel& channel,
                                  std::chrono::milliseconds timeout = defaultTimeout);
    ~ClientCommandGateway() override;
    ClientCommandGateway(const ClientCommandGateway&) = delete;
    ClientCommandGateway& operator=(const ClientCommandGateway&) = delete;

    // The server's result; an error result for a failed send ("Failed to send command: ...") or when no
    // result came in time ("Timeout esperando respuesta del servidor"). Fails with the state failure
    // "CommandGateway disposed" when the gateway is disposed first.
    [[nodiscard]] QCoro::Task<CommandResult> sendCommand(Command command) override;

    // Completes the command the result names; a result for an id that is not pending is dropped.
    void handleResult(const CommandResult& result);
    // Leaves the channel and fails every pending command and every later one. Also done by the destructor.
    void dispose();

    [[nodiscard]] qsizetype pendingCount() const { return m_pending.size(); }

private:
    void removePending(const QString& commandId, const PendingCommand* pending);

    CommandChannel& m_channel;
    std::chrono::milliseconds m_timeout;
    std::optional<int> m_subscription;
    bool m_disposed = false;
    QHash<QString, std::shared_ptr<PendingCommand>> m_pending;
};

} // namespace brixo
