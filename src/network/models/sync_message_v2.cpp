/*
 * Builds, reads, writes and compares the frames of the sync connection. Each factory starts from
 * fresh(), fills in the fields its type needs and moves them into a message that does not change
 * afterwards. Outgoing frames pass through toJson() and encode(); incoming JSON passes through
 * fromJson(), which checks it field by field and throws at the first value that does not fit. A
 * new field has to be added to fromJson, toJson, toString, operator== and qHash together, or
 * frames lose it or compare wrongly.
 */
#include "network/models/sync_message_v2.h"

#include "data/records/record_errors.h"
#include "data/records/text_form.h"
#include "network/commands/json_compare.h"
#include "network/commands/sync_date.h"
#include "network/commands/wire_fields.h"

#include <QHashFunctions>
#include <random>

namespace brixo {

namespace {

// Has 36 characters, indexes 0 to 35. The range in generateMessageId must change along with it;
// index 36 is the terminating null.
constexpr char idAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// An unknown name ends in fields.fail, which must not return, because no value follows it.
SyncMessageV2Type messageTypeOf(const WireFields& fields) {
    const QString name = fields.text("type");
    if (const std::optional<SyncMessageV2Type> type = enumFromName<SyncMessageV2Type>(name))
        return *type;
    fields.fail("type", QStringLiteral("\"%1\" is not a message type").arg(name));
}

// A missing key and a null both read as false. Anything else goes to the checked reader, so an
// ill-typed value is an error and not a silent false.
bool optionalBoolean(const Json& json, const WireFields& fields, std::string_view key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return false;
    return fields.boolean(key);
}

// A missing key and a null both mean no record. A value that is present must read as a T, and
// errors from T::fromJson pass straight through.
template <class T> std::optional<T> optionalRecord(const Json& json, std::string_view key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return std::nullopt;
    return T::fromJson(*found);
}

// A default-constructed Json is null, which optionalRecord reads back as no record.
template <class T> Json optionalRecordJson(const std::optional<T>& value) {
    return value ? value->toJson() : Json();
}

// Keeps an absent number apart from 0: the first is written as null, the second as 0.
Json optionalIntegerJson(const std::optional<qint64>& value) {
    return value ? Json(*value) : Json();
}

template <class T> QString optionalRecordText(const std::optional<T>& value) {
    return value ? value->toString() : QStringLiteral("null");
}

// The shared path of the factories whose content is all in the payload; seq, entityType and the
// other optional fields stay unset.
SyncMessageV2 withPayload(SyncMessageV2Type type, Json payload) {
    SyncMessageFields fields = SyncMessageV2::fresh(type);
    fields.payload = std::move(payload);
    return SyncMessageV2(std::move(fields));
}

Json textOrNull(const std::optional<QString>& value) {
    return optionalTextJson(value);
}

} // namespace

// Does not check that the fields suit the type, so whoever fills them by hand, as for a snapshot
// chunk, has to see to that.
SyncMessageV2::SyncMessageV2(SyncMessageFields fields)
    : m_fields(std::move(fields)) {}

SyncMessageFields SyncMessageV2::fresh(SyncMessageV2Type type) {
    SyncMessageFields fields;
    fields.id = generateMessageId();
    fields.type = type;
    fields.timestamp = QDateTime::currentDateTime();
    return fields;
}

SyncMessageV2 SyncMessageV2::hello(const QString& clientId, const std::optional<QString>& clientName,
                                   const QString& deviceId) {
    // Each entry is a two-element list that begins with a string, which makes the JSON library
    // build an object and not an array. The same form is used by the other payloads here.
    return withPayload(SyncMessageV2Type::hello, {{"clientId", clientId.toStdString()},
                                                  {"clientName", textOrNull(clientName)},
                                                  {"deviceId", deviceId.toStdString()}});
}

SyncMessageV2 SyncMessageV2::helloAck(const QString& connectionId) {
    SyncMessageFields fields = fresh(SyncMessageV2Type::helloAck);
    // The id travels in the frame's own field, so this type has no payload.
    fields.connectionId = connectionId;
    return SyncMessageV2(std::move(fields));
}

SyncMessageV2 SyncMessageV2::authRequest(const QString& username, const QString& password) {
    return withPayload(SyncMessageV2Type::authRequest,
                       {{"username", username.toStdString()}, {"password", password.toStdString()}});
}

SyncMessageV2 SyncMessageV2::authResponse(bool success, const std::optional<QString>& token,
                                          const std::optional<QString>& errorMessage,
                                          const std::optional<Json>& user) {
    // All four keys are written in every answer; a token, message or user that was not given
    // appears as null.
    return withPayload(SyncMessageV2Type::authResponse, {{"success", success},
                                                         {"token", textOrNull(token)},
                                                         {"errorMessage", textOrNull(errorMessage)},
                                                         {"user", user.value_or(Json())}});
}

SyncMessageV2 SyncMessageV2::snapshotRequest() {
    return SyncMessageV2(fresh(SyncMessageV2Type::snapshotRequest));
}

SyncMessageV2 SyncMessageV2::snapshotEnd(qint64 lastSeq) {
    SyncMessageFields fields = fresh(SyncMessageV2Type::snapshotEnd);
    // The sequence number goes in the frame's seq field and not in a payload, as it does in
    // deltaRequest.
    fields.seq = lastSeq;
    return SyncMessageV2(std::move(fields));
}

SyncMessageV2 SyncMessageV2::deltaRequest(qint64 sinceSeq) {
    SyncMessageFields fields = fresh(SyncMessageV2Type::deltaRequest);
    fields.seq = sinceSeq;
    return SyncMessageV2(std::move(fields));
}

SyncMessageV2 SyncMessageV2::deltaResponse(const Json& entries, qint64 fromSeq, qint64 toSeq, bool hasMore) {
    SyncMessageFields fields = fresh(SyncMessageV2Type::deltaResponse);
    // The end of the range is given twice, here and in the payload. A response covering 11 to 20
    // has seq 20, fromSeq 11 and toSeq 20.
    fields.seq = toSeq;
    fields.payload = Json{{"fromSeq", fromSeq}, {"toSeq", toSeq}, {"entries", entries}, {"hasMore", hasMore}};
    return SyncMessageV2(std::move(fields));
}

SyncMessageV2 SyncMessageV2::command(const Command& command) {
    SyncMessageFields fields = fresh(SyncMessageV2Type::command);
    // Commands and their results have their own fields in the frame; the payload stays unset for
    // both.
    fields.command = command;
    return SyncMessageV2(std::move(fields));
}

SyncMessageV2 SyncMessageV2::commandResult(const CommandResult& result) {
    SyncMessageFields fields = fresh(SyncMessageV2Type::commandResult);
    fields.commandResult = result;
    return SyncMessageV2(std::move(fields));
}

SyncMessageV2 SyncMessageV2::changeEvent(const QString& commandType, const Json& data, const QString& entityId,
                                         const QString& entityType, qint64 seq) {
    SyncMessageFields fields = fresh(SyncMessageV2Type::changeEvent);
    fields.seq = seq;
    // The entity type is a field of the frame, while the entity id sits in the payload with the
    // command type and the data. A reader has to look in both places.
    fields.entityType = entityType;
    fields.payload = Json{{"commandType", commandType.toStdString()},
                          {"entityId", entityId.toStdString()},
                          {"data", data}};
    return SyncMessageV2(std::move(fields));
}

SyncMessageV2 SyncMessageV2::ping() {
    return SyncMessageV2(fresh(SyncMessageV2Type::ping));
}

SyncMessageV2 SyncMessageV2::pong() {
    return SyncMessageV2(fresh(SyncMessageV2Type::pong));
}

SyncMessageV2 SyncMessageV2::disconnect() {
    return SyncMessageV2(fresh(SyncMessageV2Type::disconnect));
}

SyncMessageV2 SyncMessageV2::watchQueryRequest(const QString& queryId, const QString& queryType,
                                               const std::optional<Json>& params) {
    Json payload{{"queryId", queryId.toStdString()}, {"queryType", queryType.toStdString()}};
    // Tests whether parameters were given, not what they hold: a JSON null passed in still writes
    // the key.
    if (params)
        payload["params"] = *params;
    return withPayload(SyncMessageV2Type::watchQueryRequest, std::move(payload));
}

SyncMessageV2 SyncMessageV2::queryUpdate(const QString& queryId, const Json& rows) {
    // updateSeq is a constant 0 here and in queryDeltaUpdate, so it cannot be used to order the
    // updates these factories build.
    return withPayload(SyncMessageV2Type::queryUpdate,
                       {{"queryId", queryId.toStdString()}, {"rows", rows}, {"updateSeq", 0}});
}

SyncMessageV2 SyncMessageV2::queryDeltaUpdate(const QString& queryId, const Json& added, const Json& updated,
                                              const Json& removed, const Json& orderedIds) {
    // The three change lists and the ordered ids are embedded as given; nothing here checks that
    // they agree with each other.
    return withPayload(SyncMessageV2Type::queryDeltaUpdate, {{"queryId", queryId.toStdString()},
                                                             {"added", added},
                                                             {"updated", updated},
                                                             {"removed", removed},
                                                             {"updateSeq", 0},
                                                             {"orderedIds", orderedIds}});
}

SyncMessageV2 SyncMessageV2::unwatchQueryRequest(const QString& queryId) {
    return withPayload(SyncMessageV2Type::unwatchQueryRequest, {{"queryId", queryId.toStdString()}});
}

SyncMessageV2 SyncMessageV2::error(const QString& errorMessage, const std::optional<QString>& queryId) {
    SyncMessageFields fields = fresh(SyncMessageV2Type::error);
    fields.errorMessage = errorMessage;
    if (queryId)
        fields.payload = Json{{"queryId", queryId->toStdString()}};
    return SyncMessageV2(std::move(fields));
}

SyncMessageV2 SyncMessageV2::fromJson(const Json& json) {
    const WireFields fields(json, "SyncMessageV2");
    SyncMessageFields read;
    read.id = fields.text("id");
    read.type = messageTypeOf(fields);
    // A frame without a version counts as version 2. A different version is kept and not refused
    // here.
    read.protocolVersion = int(fields.optionalInteger("protocolVersion").value_or(protocolVersion2));
    read.connectionId = fields.optionalText("connectionId");
    read.timestamp = fields.timestamp("timestamp");
    read.payload = fields.optionalObject("payload");
    read.errorMessage = fields.optionalText("errorMessage");
    // Nested records are read from the raw JSON, since each has its own fromJson with its own
    // checks.
    read.command = optionalRecord<Command>(json, "command");
    read.commandResult = optionalRecord<CommandResult>(json, "commandResult");
    read.seq = fields.optionalInteger("seq");
    read.entityType = fields.optionalText("entityType");
    read.chunkIndex = fields.optionalInteger("chunkIndex");
    read.totalChunks = fields.optionalInteger("totalChunks");
    read.isLastChunk = optionalBoolean(json, fields, "isLastChunk");
    return SyncMessageV2(std::move(read));
}

Json SyncMessageV2::toJson() const {
    Json json = Json::object();
    json["id"] = m_fields.id.toStdString();
    json["type"] = toName(m_fields.type).toStdString();
    json["protocolVersion"] = m_fields.protocolVersion;
    json["connectionId"] = optionalTextJson(m_fields.connectionId);
    json["timestamp"] = syncDateJson(m_fields.timestamp);
    // An unset payload and one that holds a JSON null are written alike, so the receiver cannot
    // tell them apart.
    json["payload"] = m_fields.payload.value_or(Json());
    json["errorMessage"] = optionalTextJson(m_fields.errorMessage);
    json["command"] = optionalRecordJson(m_fields.command);
    json["commandResult"] = optionalRecordJson(m_fields.commandResult);
    json["seq"] = optionalIntegerJson(m_fields.seq);
    json["entityType"] = optionalTextJson(m_fields.entityType);
    json["chunkIndex"] = optionalIntegerJson(m_fields.chunkIndex);
    json["totalChunks"] = optionalIntegerJson(m_fields.totalChunks);
    json["isLastChunk"] = m_fields.isLastChunk;
    return json;
}

QString SyncMessageV2::encode() const {
    return QString::fromStdString(toJson().dump());
}

// Lists the fields in the order of toJson, with an absent command or result shown as the word
// null.
QString SyncMessageV2::toString() const {
    return TextForm("SyncMessageV2")
        .add("id", m_fields.id)
        .add("type", m_fields.type)
        .add("protocolVersion", qint64(m_fields.protocolVersion))
        .add("connectionId", m_fields.connectionId)
        .add("timestamp", m_fields.timestamp)
        .add("payload", jsonText(m_fields.payload))
        .add("errorMessage", m_fields.errorMessage)
        .add("command", optionalRecordText(m_fields.command))
        .add("commandResult", optionalRecordText(m_fields.commandResult))
        .add("seq", m_fields.seq)
        .add("entityType", m_fields.entityType)
        .add("chunkIndex", m_fields.chunkIndex)
        .add("totalChunks", m_fields.totalChunks)
        .add("isLastChunk", m_fields.isLastChunk)
        .finish();
}

bool operator==(const SyncMessageV2& a, const SyncMessageV2& b) {
    const SyncMessageFields& x = a.m_fields;
    const SyncMessageFields& y = b.m_fields;
    // QDateTime compares instants only, so the time spec is checked as well: 12:00 UTC and the
    // same instant held as local time are different here. Ids count too, so two frames built with
    // equal content still differ by their ids.
    return x.id == y.id && x.type == y.type && x.protocolVersion == y.protocolVersion &&
           x.connectionId == y.connectionId && x.timestamp == y.timestamp &&
           x.timestamp.timeSpec() == y.timestamp.timeSpec() && sameJson(x.payload, y.payload) &&
           x.errorMessage == y.errorMessage && x.command == y.command && x.commandResult == y.commandResult &&
           x.seq == y.seq && x.entityType == y.entityType && x.chunkIndex == y.chunkIndex &&
           x.totalChunks == y.totalChunks && x.isLastChunk == y.isLastChunk;
}

// Has to give equal hashes for equal messages, so hashJson must ignore key order just as sameJson
// does. The time spec is left out, which costs at most a collision.
size_t qHash(const SyncMessageV2& value, size_t seed) {
    // Absent and 0 hash alike, as do absent and empty text; operator== still tells them apart.
    const auto orZero = [](const std::optional<qint64>& number) { return number.value_or(0); };
    return qHashMulti(seed, value.id(), int(value.type()), value.protocolVersion(),
                      value.connectionId().value_or(QString()), value.timestamp().toMSecsSinceEpoch(),
                      hashJson(value.payload()), value.errorMessage().value_or(QString()),
                      value.command() ? qHash(*value.command()) : 0,
                      value.commandResult() ? qHash(*value.commandResult()) : 0, orZero(value.seq()),
                      value.entityType().value_or(QString()), orZero(value.chunkIndex()),
                      orZero(value.totalChunks()), value.isLastChunk());
}

QString generateMessageId() {
    // Static, so it is seeded once, on the first call, and later calls continue the same sequence
    // instead of starting over.
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive, so every character of idAlphabet can be drawn.
    static std::uniform_int_distribution<int> letter(0, 35);
    QString id = QStringLiteral("msg_%1_").arg(QDateTime::currentMSecsSinceEpoch());
    // Eight draws from 36 characters give about 2.8 trillion suffixes, which keeps ids made within
    // the same millisecond apart in practice.
    for (int i = 0; i < 8; ++i)
        id += QLatin1Char(idAlphabet[letter(generator)]);
    return id;
}

} // namespace brixo
