#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

// One device connected to the sync server, as its device list shows it.
struct ClientInfo {
    QString connectionId;
    // The peer's IP, "unknown" when the connection did not tell.
    QString address;
    QDateTime connectedAt;
    QDateTime lastActivity;
    // Unset until a pong answers a ping.
    std::optional<qint64> latencyMs;
    // The client's name, the name remembered for its device, the signed-in user's, or "Cliente".
    QString name;

    friend bool operator==(const ClientInfo&, const ClientInfo&) = default;
};

} // namespace brixo
