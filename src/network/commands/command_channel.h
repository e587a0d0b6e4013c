#pragma once

#include <functional>

namespace brixo {

class Command;
class CommandResult;

// What the client gateway needs of the sync client's connection: a sink for command frames and a feed of
// the results that arrive. The sync client implements it; it outlives the gateways built over it.
class CommandChannel {
public:
    using ResultListener = std::function<void(const CommandResult& result)>;

    virtual ~CommandChannel() = default;

    // Sends the command in its frame; throws when the client is not connected or the socket refuses it.
    virtual void sendCommandFrame(const Command& command) = 0;
    // Hands every received command result (frames of another type, or without a result, are not results)
    // to the listener until unsubscribed with the returned handle.
    virtual int subscribeResults(ResultListener listener) = 0;
    virtual void unsubscribeResults(int subscription) = 0;
};

} // namespace brixo
