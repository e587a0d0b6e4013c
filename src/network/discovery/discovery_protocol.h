#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace brixo {

// The datagrams of discovery: UTF-8 JSON, one object each.

// A server's announcement, as read by a client.
struct Announcement {
    QString name;
    int port = 0;
    qint64 timestamp = 0;
};

// {"magic":"BRIXO_DISCOVER"}
[[nodiscard]] QByteArray discoverRequest();
[[nodiscard]] bool isDiscoverRequest(const QByteArray& datagram);
// {"magic":"BRIXO_SERVER","name":...,"port":...,"timestamp":...}, keys in this order.
[[nodiscard]] QByteArray announcementDatagram(const QString& name, int port, qint64 timestamp);
// None for anything but an announcement with a text name and whole-number port and timestamp.
[[nodiscard]] std::optional<Announcement> readAnnouncement(const QByteArray& datagram);

} // namespace brixo
