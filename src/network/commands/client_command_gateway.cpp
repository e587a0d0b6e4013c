#include "network/commands/client_command_gateway.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "network/commands/command_channel.h"
#include "network/commands/mutation_service.h"

#include <QCoroSignal>
#include <QObject>
#include <utility>

namespace brixo {

// The completion handle of one command waiting for its result.
class PendingCommand final : public QObject {
    Q_OBJECT
public:
    void complete(const CommandResult& value) {
        if (isSettled())
            return;
        result = value;
        emit settled();
    }
    void fail() {
        if (isSettled())
            return;
        disposed = true;
        emit settled();
    }
    [[nodiscard]] bool isSettled() const { return result.has_value() || disposed; }

    std::optional<CommandResult> result;
    bool disposed = false;

signals:
    void settled();
};

ClientCommandGateway::ClientCommandGateway(CommandChannel& channel, std::chrono::milliseconds timeout)
    : m_channel(channel)
    , m_timeout(timeout)
    , m_subscription(
          channel.subscribeResults([this](const CommandResult& result) { handleResult(result); })) {}

ClientCommandGateway::~ClientCommandGateway() {
    dispose();
}

QCoro::Task<CommandResult> ClientCommandGateway::sendCommand(Command command) {
    // Its channel may be gone: a disposed gateway outlives the connection in the hands of a late writer.
    if (m_disposed)
        throw StateError(QStringLiteral("CommandGateway disposed"));
    const QString id = command.id();
    const auto pending = std::make_shared<PendingCommand>();
    m_pending.insert(id, pending);
    try {
        m_channel.sendCommandFrame(command);
    } catch (...) {
        removePending(id, pending.get());
        co_return CommandResult::error(id, QStringLiteral("Failed to send command: ") +
                                               failureText(std::current_exception()));
    }
    if (!pending->isSettled())
        co_await qCoro(pending.get(), &PendingCommand::settled, m_timeout);
    // A disposed gateway may be gone by now: nothing of it is touched on this path.
    if (pending->disposed)
        throw StateError(QStringLiteral("CommandGateway disposed"));
    if (pending->result)
        co_return *pending->result;
    removePending(id, pending.get());
    co_return CommandResult::error(id, currentL10n().sTimeoutEsperandoRespuestaDelServidor());
}

void ClientCommandGateway::handleResult(const CommandResult& result) {
    const std::shared_ptr<PendingCommand> pending = m_pending.take(result.commandId());
    if (pending)
        pending->complete(result);
}

void ClientCommandGateway::dispose() {
    m_disposed = true;
    if (m_subscription) {
        m_channel.unsubscribeResults(*m_subscription);
        m_subscription.reset();
    }
    // Taken out first: a waiter resumes inside fail() and may send again.
    const QHash<QString, std::shared_ptr<PendingCommand>> pending = std::exchange(m_pending, {});
    for (const std::shared_ptr<PendingCommand>& command : pending)
        command->fail();
}

// Only this command's own entry: a later command with the same id replaced it.
void ClientCommandGateway::removePending(const QString& commandId, const PendingCommand* pending) {
    const auto found = m_pending.constFind(commandId);
    if (found != m_pending.cend() && found.value().get() == pending)
        m_pending.erase(found);
}

} // namespace brixo

#include "client_command_gateway.moc"
