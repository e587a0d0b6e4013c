/*
 * Keeps clients in step with the server's data in three ways: a full snapshot sent table by table,
 * a page of the sync log from a client's cursor, and a change event for each committed change. The
 * sequence number ties them together, telling a client where a snapshot or page ends and which
 * events come after it. While a connection's snapshot is under way its change events are held
 * back, then released or dropped by that number. The broadcasts also tell the live queries which
 * entity types changed.
 */
#include "core/logging/app_logger.h"
#include "data/daos/sync_logs_dao.h"
#include "network/commands/mutation_service.h"
#include "network/commands/sync_date.h"
#include "network/custom_commands/sync_snapshot.h"
#include "network/server/change_side_effects.h"
#include "network/server/query_service.h"
#include "network/server/server_connection.h"
#include "network/server/web_socket_server.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("sync");

// One sync-log row as a delta entry; a user's row of an older file may hold its password, which stays here.
Json deltaEntryJson(const SyncLog& entry) {
    // An entry without a payload is sent with null. Text that does not parse throws, and the whole
    // delta request is then answered with an error.
    Json payload = entry.payload.isEmpty() ? Json() : Json::parse(entry.payload.toStdString());
    if (!payload.is_null())
        payload = sanitizedChangeData(entry.entityType, std::move(payload));
    return {{"id", entry.id},
            {"commandType", entry.commandType.toStdString()},
            {"opType", entry.opType.toStdString()},
            {"entityType", entry.entityType.toStdString()},
            {"entityId", entry.entityId.value_or(QString()).toStdString()},
            {"payload", std::move(payload)},
            {"createdAt", formatSyncDate(entry.createdAt).toStdString()}};
}

SyncMessageV2 snapshotChunk(const std::string& key, Json rows, qint64 index, qint64 count) {
    SyncMessageFields fields = SyncMessageV2::fresh(SyncMessageV2Type::snapshotChunk);
    fields.entityType = QString::fromStdString(key);
    fields.chunkIndex = index;
    fields.totalChunks = count;
    // Indexes start at 0, so of three chunks the one with index 2 is marked last.
    fields.isLastChunk = index == count - 1;
    fields.payload = Json{{"rows", std::move(rows)}};
    return SyncMessageV2(std::move(fields));
}

struct EncodedFrame {
    QString text;
    qint64 utf8Bytes = 0;
    // Brought back whole: the pool would wrap it and lose its text.
    std::exception_ptr failure;
};

// On a pool thread: a table of a year of trading takes seconds to encode, and its rows are freed there too.
QFuture<EncodedFrame> encodedChunk(std::shared_ptr<Json> tables, std::string key, qint64 index, qint64 count) {
    // The task shares ownership of the tables, so they outlive a coroutine that stops early while
    // the encoding still runs.
    return QtConcurrent::run([tables = std::move(tables), key = std::move(key), index, count] {
        EncodedFrame frame;
        try {
            // Moves the rows out of the shared tables, so each key can be encoded only once. The
            // pool thread changes the object without a lock, which relies on the caller waiting
            // for one chunk before starting the next.
            Json rows = std::move(tables->at(key));
            const std::string json = snapshotChunk(key, std::move(rows), index, count).toJson().dump();
            frame.text = QString::fromStdString(json);
            // The dumped JSON is already UTF-8, so its size is the byte count and the text need
            // not be measured again.
            frame.utf8Bytes = qint64(json.size());
        } catch (...) {
            frame.failure = std::current_exception();
        }
        return frame;
    });
}

} // namespace

// Sends one chunk per table and then the end message with the sequence number the snapshot stands
// at. Failures at any point lead to an error message, and in both cases the held change events are
// released at the end; without that they would go on piling up and the client would hear of no
// further change.
QCoro::Task<> WebSocketServer::sendSnapshot(ConnectionPtr connection) {
    AppLogger::debug(QStringLiteral("Server processing snapshotRequest from %1").arg(connection->id), logTag);
    const std::weak_ptr<bool> alive = m_alive;
    // Holding starts before the snapshot is read. A change committed during the read or between
    // two chunks would otherwise reach the client ahead of the tables it applies to.
    connection->heldChanges.emplace();
    std::optional<QString> failure;
    // Stays 0 if the snapshot fails, so held events with any positive number are then sent.
    qint64 sentUpTo = 0;
    try {
        ConsistentSnapshot snapshot = co_await getConsistentSnapshot(m_database);
        if (alive.expired())
            co_return;
        auto tables = std::make_shared<Json>(std::move(snapshot.tables));
        // The keys are copied first because the encoding tasks empty the tables one after another,
        // and every chunk must state the total count. Without tables only the end message is sent.
        std::vector<std::string> keys;
        for (const auto& [key, rows] : tables->items())
            keys.push_back(key);
        const qint64 count = qint64(keys.size());
        for (qint64 index = 0; index < count; ++index) {
            QFuture<EncodedFrame> encoding = encodedChunk(tables, keys[std::size_t(index)], index, count);
            // Waiting for each chunk before starting the next keeps the chunks in order and only
            // one encoded text in the making at a time.
            EncodedFrame frame = co_await std::move(encoding);
            if (alive.expired())
                co_return;
            // Raised again on this side of the wait, so the handler below deals with it like any
            // other snapshot error.
            if (frame.failure)
                std::rethrow_exception(frame.failure);
            sendEncoded(*connection, std::move(frame.text), frame.utf8Bytes);
        }
        send(*connection, SyncMessageV2::snapshotEnd(snapshot.lastSeq));
        sentUpTo = snapshot.lastSeq;
        AppLogger::debug(QStringLiteral("Server sent snapshot to %1, seq %2").arg(connection->id).arg(snapshot.lastSeq),
                         logTag);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (alive.expired())
        co_return;
    if (failure) {
        AppLogger::warning(QStringLiteral("Error sending snapshot to %1: %2").arg(connection->id, *failure), logTag);
        send(*connection, SyncMessageV2::error(QStringLiteral("Error sending snapshot: ") + *failure));
    }
    releaseHeldChanges(*connection, sentUpTo);
}

// With a snapshot at sequence 42 and events 41, 42 and 43 held, only 43 is sent, as the tables
// already contain the others. Must be called only while changes are being held.
void WebSocketServer::releaseHeldChanges(ServerConnection& connection, qint64 snapshotSeq) {
    std::vector<std::pair<qint64, QString>> held = std::move(*connection.heldChanges);
    connection.heldChanges.reset();
    for (const auto& [seq, text] : held)
        if (seq > snapshotSeq)
            sendText(connection, text);
}

namespace {

// The page after the cursor, or the error that sends the client to a snapshot.
SyncMessageV2 deltaAnswer(qint64 cursor, qint64 lastSeq, const std::vector<SyncLog>& entries) {
    // A cursor ahead of the log, say 50 when the last entry is 40, cannot come from this log's
    // present state.
    if (cursor > lastSeq)
        return SyncMessageV2::error(
            QStringLiteral("staleCursor: requested seq %1 > server lastSeq %2").arg(cursor).arg(lastSeq));
    // The first entry must directly follow the cursor. With cursor 10 an entry 11 is fine, but a
    // first entry of 15 means 11 to 14 are no longer there. An empty page is no gap: the client is
    // up to date.
    if (!entries.empty() && cursor + 1 < entries.front().id)
        return SyncMessageV2::error(QStringLiteral("staleCursor: sync log gap (first available seq %1 > %2)")
                                        .arg(entries.front().id)
                                        .arg(cursor + 1));
    Json list = Json::array();
    for (const SyncLog& entry : entries)
        list.push_back(deltaEntryJson(entry));
    // An empty page leaves the cursor where it was. The last argument is true for a full page,
    // even if it happens to end exactly at the last entry; the next request then simply finds
    // nothing.
    const qint64 toSeq = entries.empty() ? cursor : entries.back().id;
    return SyncMessageV2::deltaResponse(list, cursor, toSeq, qint64(entries.size()) == SyncLogsDao::pageSize);
}

} // namespace

QCoro::Task<> WebSocketServer::sendDelta(ConnectionPtr connection, SyncMessageV2 request) {
    // A request without a sequence number asks for the log from its beginning.
    const qint64 cursor = request.seq().value_or(0);
    const std::weak_ptr<bool> alive = m_alive;
    std::optional<SyncMessageV2> answer;
    try {
        const qint64 lastSeq = co_await getLastSeq(m_database);
        std::vector<SyncLog> entries;
        // For a cursor past the end the entries are not read, since the answer is an error
        // whatever they hold.
        if (cursor <= lastSeq)
            entries = co_await getEntriesSince(m_database, cursor);
        answer = deltaAnswer(cursor, lastSeq, entries);
    } catch (...) {
        answer = SyncMessageV2::error(QStringLiteral("Error sending delta: ") + failureText(std::current_exception()));
    }
    if (alive.expired())
        co_return;
    AppLogger::debug(QStringLiteral("Server sent %1 to %2 for seq %3")
                         .arg(toName(answer->type()), connection->id)
                         .arg(cursor),
                     logTag);
    send(*connection, *answer);
}

void WebSocketServer::broadcastCommittedChanges(const std::vector<CommittedChange>& changes) {
    for (const CommittedChange& change : changes) {
        const Operation& operation = change.operation;
        broadcastOne(toName(operation.type()), operation.data().value_or(Json()), operation.entityId(),
                     operation.entityType(), change.seq);
    }
}

void WebSocketServer::broadcastChange(const QString& commandType, const Json& data, const QString& entityId,
                                      const QString& entityType, qint64 seq) {
    if (!isRunning() || clientCount() == 0)
        return;
    broadcastOne(commandType, data, entityId, entityType, seq);
}

void WebSocketServer::broadcastOne(const QString& commandType, const Json& data, const QString& entityId,
                                   const QString& entityType, qint64 seq) {
    // Encoded once and shared by all recipients, with the data sanitized first, so neither the
    // events sent at once nor the held ones carry the raw data.
    const QString text =
        SyncMessageV2::changeEvent(commandType, sanitizedChangeData(entityType, data), entityId, entityType, seq)
            .encode();
    const std::vector<ConnectionPtr> listed = registeredInOrder();
    // Counted for every registered connection, signed in or not, as the traffic figures have it.
    m_charactersSent += text.size() * qint64(listed.size());
    for (const ConnectionPtr& connection : listed) {
        if (!connection->user)
            continue;
        // Held with its sequence number, which decides after the snapshot whether the event is
        // still needed.
        if (connection->heldChanges)
            connection->heldChanges->emplace_back(seq, text);
        else
            sendText(*connection, text);
    }
    // The clients have the event by now; an unknown type only means that no live query can be told
    // about it.
    const std::optional<EntityType> type = entityTypeFromNameOrNull(entityType);
    if (!type) {
        AppLogger::debug(QStringLiteral("Committed change with unknown entityType: %1").arg(entityType), logTag);
        return;
    }
    if (!m_queryService || !isRunning())
        return;
    m_queryService->notifyChange(*type);
    // A change can also affect entities of other types, so queries on those are notified as well.
    for (EntityType affected : changeSideEffects(*type))
        m_queryService->notifyChange(affected);
}

} // namespace brixo
