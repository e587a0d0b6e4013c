/*
 * Runs commands and queries for the remote repositories as coroutines. All but sendStrict hold
 * their own shared pointer while they wait; sendStrict goes through send and throws unless the
 * result was accepted.
 */
#include "network/remote/base_remote_repository.h"

namespace brixo {

QCoro::Task<CommandResult> RemoteContext::send(Command command) const {
    // This copy lives in the coroutine frame, so the gateway outlasts the wait even if the context
    // is destroyed meanwhile.
    const std::shared_ptr<CommandGateway> through = gateway;
    QCoro::Task<CommandResult> sending = through->sendCommand(std::move(command));
    co_return co_await std::move(sending);
}

QCoro::Task<> RemoteContext::sendStrict(Command command) const {
    QCoro::Task<CommandResult> sending = send(std::move(command));
    remote::requireAccepted(co_await std::move(sending));
}

QCoro::Task<QueryRows> RemoteContext::once(QString queryType, std::optional<Json> params) const {
    const std::shared_ptr<RemoteQueries> asking = queries;
    QCoro::Task<QueryRows> reading = asking->queryOnce(std::move(queryType), std::move(params));
    co_return co_await std::move(reading);
}

QCoro::Task<QueryRows> RemoteContext::first(QString queryType, std::optional<Json> params) const {
    const std::shared_ptr<RemoteQueries> asking = queries;
    QCoro::Task<QueryRows> reading = firstRows(*asking, std::move(queryType), std::move(params));
    co_return co_await std::move(reading);
}

} // namespace brixo
