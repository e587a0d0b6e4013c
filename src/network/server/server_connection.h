#pragma once

#include "network/commands/acting_user.h"
#include "network/models/client_info.h"
#include "network/models/sync_message_v2.h"
#include "network/server/socket_thread.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTimer>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brixo {

// The length of the text's UTF-8 form, which a socket reports as sent, without making the bytes: a second
// conversion of every frame only to check the count would double the work of a large one.
[[nodiscard]] inline qint64 utf8Length(QStringView text) {
    qint64 bytes = text.size();
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // Two units of a pair make four bytes, as one each here.
        if (unit >= 0x80)
            bytes += unit >= 0x800 && !QChar::isSurrogate(unit) ? 2 : 1;
    }
    return bytes;
}

// One upgraded socket of the sync server and, once it said hello, the registered connection it carries.
struct ServerConnection {
    QString id;
    // Deleted from its own thread's event loop: the socket may be the sender of the signal that ends it.
    std::unique_ptr<SocketThread> socket;
    // The peer's IP, "unknown" when the socket did not tell.
    QString address;
    // Closes the socket unless it has signed in by then: only signed-in connections take a client slot, so
    // the others must not stay.
    QTimer signInWait;

    bool helloReceived = false;
    // Counted, listed, pinged and subject to the idle check; the order of registration lists the clients.
    bool registered = false;
    qint64 registration = 0;
    // The socket closed or the server let the connection go: nothing more is sent or handled.
    bool gone = false;

    struct QueuedMessage {
        SyncMessageV2 message;
        // The frame's length, for giving its memory back once it is handled.
        qsizetype characters = 0;
    };
    std::deque<QueuedMessage> queue;
    bool processing = false;
    // While its snapshot is read and sent, the change events committed meanwhile wait here with their
    // sequence numbers: those the snapshot holds are dropped, the rest follow its end.
    std::optional<std::vector<std::pair<qint64, QString>>> heldChanges;

    QDateTime connectedAt;
    QDateTime lastActivity;
    // What the idle check reads, on a clock that setting the time does not move: the hello, and each frame
    // once signed in (a connection that only pings without signing in is silent).
    std::chrono::steady_clock::time_point lastHeard;
    std::optional<QDateTime> pingSentAt;
    std::optional<qint64> latencyMs;
    // Set by a successful sign-in: the user every command of the connection runs as.
    std::optional<ActingUser> user;
    QString displayName;
    std::optional<QString> deviceId;

    [[nodiscard]] ClientInfo info() const {
        return {id,           address,   connectedAt,
                lastActivity, latencyMs, displayName.isEmpty() ? QStringLiteral("Cliente") : displayName};
    }
};

} // namespace brixo
