#pragma once

#include "data/enums/stored_enum.h"
#include "data/records/json_value.h"
#include "network/commands/command.h"
#include "network/commands/command_result.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace brixo {

enum class SyncMessageV2Type {
    hello,
    helloAck,
    authRequest,
    authResponse,
    snapshotRequest,
    snapshotChunk,
    snapshotEnd,
    deltaRequest,
    deltaResponse,
    command,
    commandResult,
    changeEvent,
    ping,
    pong,
    watchQueryRequest,
    queryUpdate,
    queryDeltaUpdate,
    unwatchQueryRequest,
    error,
    disconnect
};

template <> struct EnumNames<SyncMessageV2Type> {
    static constexpr std::string_view typeName = "SyncMessageV2Type";
    static constexpr std::array<std::string_view, 20> names{
        "hello",         "helloAck",          "authRequest", "authResponse",      "snapshotRequest",
        "snapshotChunk", "snapshotEnd",       "deltaRequest", "deltaResponse",    "command",
        "commandResult", "changeEvent",       "ping",        "pong",              "watchQueryRequest",
        "queryUpdate",   "queryDeltaUpdate",  "unwatchQueryRequest", "error",     "disconnect"};
};
static_assert(EnumNames<SyncMessageV2Type>::names.size() ==
              static_cast<std::size_t>(SyncMessageV2Type::disconnect) + 1);

// The fields of one frame, in wire order. Every absent value is written as null.
struct SyncMessageFields {
    QString id;
    SyncMessageV2Type type = SyncMessageV2Type::hello;
    int protocolVersion = 2;
    std::optional<QString> connectionId;
    QDateTime timestamp;
    std::optional<Json> payload;
    std::optional<QString> errorMessage;
    std::optional<Command> command;
    std::optional<CommandResult> commandResult;
    std::optional<qint64> seq;
    std::optional<QString> entityType;
    std::optional<qint64> chunkIndex;
    std::optional<qint64> totalChunks;
    bool isLastChunk = false;
};

// The one frame of the sync connection, in both directions: one JSON object per WebSocket text message.
// Immutable.
class SyncMessageV2 {
public:
    static constexpr int protocolVersion2 = 2;

    explicit SyncMessageV2(SyncMessageFields fields);

    // A fresh id, protocol version 2, the local time now, every other field empty: what each factory
    // starts from, and the start of a snapshot chunk, which has no factory.
    [[nodiscard]] static SyncMessageFields fresh(SyncMessageV2Type type);

    [[nodiscard]] static SyncMessageV2 hello(const QString& clientId, const std::optional<QString>& clientName,
                                             const QString& deviceId);
    [[nodiscard]] static SyncMessageV2 helloAck(const QString& connectionId);
    [[nodiscard]] static SyncMessageV2 authRequest(const QString& username, const QString& password);
    [[nodiscard]] static SyncMessageV2 authResponse(bool success, const std::optional<QString>& token = {},
                                                    const std::optional<QString>& errorMessage = {},
                                                    const std::optional<Json>& user = {});
    [[nodiscard]] static SyncMessageV2 snapshotRequest();
    [[nodiscard]] static SyncMessageV2 snapshotEnd(qint64 lastSeq);
    [[nodiscard]] static SyncMessageV2 deltaRequest(qint64 sinceSeq);
    [[nodiscard]] static SyncMessageV2 deltaResponse(const Json& entries, qint64 fromSeq, qint64 toSeq,
                                                     bool hasMore);
    [[nodiscard]] static SyncMessageV2 command(const Command& command);
    [[nodiscard]] static SyncMessageV2 commandResult(const CommandResult& result);
    [[nodiscard]] static SyncMessageV2 changeEvent(const QString& commandType, const Json& data,
                                                   const QString& entityId, const QString& entityType,
                                                   qint64 seq);
    [[nodiscard]] static SyncMessageV2 ping();
    [[nodiscard]] static SyncMessageV2 pong();
    [[nodiscard]] static SyncMessageV2 disconnect();
    // Without parameters the payload has no "params" key at all.
    [[nodiscard]] static SyncMessageV2 watchQueryRequest(const QString& queryId, const QString& queryType,
                                                         const std::optional<Json>& params = {});
    [[nodiscard]] static SyncMessageV2 queryUpdate(const QString& queryId, const Json& rows);
    [[nodiscard]] static SyncMessageV2 queryDeltaUpdate(const QString& queryId, const Json& added,
                                                        const Json& updated, const Json& removed,
                                                        const Json& orderedIds);
    [[nodiscard]] static SyncMessageV2 unwatchQueryRequest(const QString& queryId);
    // The payload is {"queryId"} only when the error belongs to a live query.
    [[nodiscard]] static SyncMessageV2 error(const QString& errorMessage,
                                             const std::optional<QString>& queryId = {});

    // Fails with RecordReadError on a value that is not an object, a missing or ill-typed id, type or
    // timestamp, a type name that is not one of the twenty exactly, or an ill-typed optional field.
    [[nodiscard]] static SyncMessageV2 fromJson(const Json& json);
    // All fourteen keys, in field order.
    [[nodiscard]] Json toJson() const;
    // The compact JSON text sent as one frame.
    [[nodiscard]] QString encode() const;
    [[nodiscard]] QString toString() const;

    [[nodiscard]] const QString& id() const { return m_fields.id; }
    [[nodiscard]] SyncMessageV2Type type() const { return m_fields.type; }
    [[nodiscard]] int protocolVersion() const { return m_fields.protocolVersion; }
    [[nodiscard]] const std::optional<QString>& connectionId() const { return m_fields.connectionId; }
    [[nodiscard]] const QDateTime& timestamp() const { return m_fields.timestamp; }
    [[nodiscard]] const std::optional<Json>& payload() const { return m_fields.payload; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return m_fields.errorMessage; }
    [[nodiscard]] const std::optional<Command>& command() const { return m_fields.command; }
    [[nodiscard]] const std::optional<CommandResult>& commandResult() const { return m_fields.commandResult; }
    [[nodiscard]] const std::optional<qint64>& seq() const { return m_fields.seq; }
    [[nodiscard]] const std::optional<QString>& entityType() const { return m_fields.entityType; }
    [[nodiscard]] const std::optional<qint64>& chunkIndex() const { return m_fields.chunkIndex; }
    [[nodiscard]] const std::optional<qint64>& totalChunks() const { return m_fields.totalChunks; }
    [[nodiscard]] bool isLastChunk() const { return m_fields.isLastChunk; }

    // Payloads compare deeply without regard to key order; the timestamps as the same instant of the
    // same zone kind.
    friend bool operator==(const SyncMessageV2& a, const SyncMessageV2& b);

private:
    SyncMessageFields m_fields;
};
[[nodiscard]] size_t qHash(const SyncMessageV2& value, size_t seed = 0);

// "msg_" + epoch milliseconds + "_" + 8 characters of a-z0-9 from one process-wide generator. The ids only
// name frames in logs, so the generator need not be a cryptographic one.
[[nodiscard]] QString generateMessageId();

} // namespace brixo
