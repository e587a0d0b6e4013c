/*
 * Writes and reads the two datagrams of discovery, a client's request and a server's announcement,
 * which are told apart by the text under "magic". Both readers go through parseObject, so bytes
 * that are not a JSON object end in false or nullopt for the caller.
 */
#include "network/discovery/discovery_protocol.h"

#include "core/logging/app_logger.h"
#include "data/records/json_reader.h"
#include "data/records/json_value.h"

namespace brixo {

namespace {

const std::string magicKey = "magic";
const std::string discoverMagic = "BRIXO_DISCOVER";
const std::string serverMagic = "BRIXO_SERVER";

// Anything but an object becomes a null value, which callers detect with is_object().
Json parseObject(const QByteArray& datagram) {
    std::optional<Json> json = tryReadJson(datagram.toStdString());
    return json && json->is_object() ? *std::move(json) : Json();
}

// For log lines only: a missing field and a JSON null both show as null, and a text keeps its
// quotes.
QString fieldText(const Json& json, const char* key) {
    const auto field = json.find(key);
    return field == json.end() ? QStringLiteral("null") : QString::fromStdString(field->dump());
}

} // namespace

QByteArray discoverRequest() {
    Json request = Json::object();
    request[magicKey] = discoverMagic;
    return QByteArray::fromStdString(request.dump());
}

bool isDiscoverRequest(const QByteArray& datagram) {
    const Json json = parseObject(datagram);
    // The object test has to come first, because value() throws on other kinds of JSON. The null
    // default makes a missing key compare unequal.
    return json.is_object() && json.value(magicKey, Json()) == discoverMagic;
}

QByteArray announcementDatagram(const QString& name, int port, qint64 timestamp) {
    Json announcement = Json::object();
    announcement[magicKey] = serverMagic;
    announcement["name"] = name.toStdString();
    announcement["port"] = port;
    announcement["timestamp"] = timestamp;
    return QByteArray::fromStdString(announcement.dump());
}

std::optional<Announcement> readAnnouncement(const QByteArray& datagram) {
    const Json json = parseObject(datagram);
    if (!json.is_object()) {
        AppLogger::debug(QStringLiteral("❌ Error parsing packet: not a JSON object"),
                         QStringLiteral("discovery"));
        return std::nullopt;
    }
    // Dropped without a log line: on a shared port the clients' own discover requests arrive here
    // too and are normal traffic.
    if (json.value(magicKey, Json()) != serverMagic)
        return std::nullopt;
    const auto name = json.find("name");
    const auto port = json.find("port");
    const auto timestamp = json.find("timestamp");
    // The types are checked strictly, so a port sent as "8080" or 8080.0 is refused just like a
    // missing one. This also keeps the get calls below from throwing on a wrong type.
    if (name == json.end() || !name->is_string() || port == json.end() || !port->is_number_integer() ||
        timestamp == json.end() || !timestamp->is_number_integer()) {
        AppLogger::debug(
            QStringLiteral("   ❌ Missing required fields: name=%1, port=%2, timestamp=%3")
                .arg(fieldText(json, "name"), fieldText(json, "port"), fieldText(json, "timestamp")),
            QStringLiteral("discovery"));
        return std::nullopt;
    }
    return Announcement{QString::fromStdString(name->get<std::string>()), port->get<int>(),
                        timestamp->get<qint64>()};
}

} // namespace brixo
