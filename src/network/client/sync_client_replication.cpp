/*
 * Turns the server's frames into changes of the local replica. Frames that concern replication are
 * queued and worked off by one coroutine, which hands each to the handler of its type. The
 * handlers share a cursor, m_lastAppliedSeq, which delta pages and events only raise and a
 * snapshot sets outright. Events that cannot be applied yet are held until the snapshot, the
 * catch-up or the failed event in their way is settled, or the missing number arrives. After
 * database work the alive flag and the session number are checked before members are touched
 * again.
 */
#include "core/exceptions/dao_errors.h"
#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"
#include "core/services/timer_durations.h"
#include "data/app_database/app_database.h"
#include "data/enums/entity_type.h"
#include "data/records/json_reader.h"
#include "network/client/sync_client.h"
#include "network/client/sync_client_notifier.h"
#include "network/client/sync_client_waits.h"
#include "network/commands/operation.h"
#include "network/replica/client_database_operations.h"

#include <QDateTime>
#include <algorithm>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("sync");

// Whatever is not exactly "create" or "delete" counts as an update, a missing or non-text value
// included.
OperationType operationTypeOf(const Json& name) {
    if (name == "create")
        return OperationType::create;
    if (name == "delete")
        return OperationType::delete_;
    return OperationType::update;
}

// A value that is not text is not converted: the number 42 gives a null string, not "42".
QString textOf(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QString seqText(const std::optional<qint64>& seq) {
    return seq ? QString::number(*seq) : QStringLiteral("null");
}

// Every entity type: a snapshot replaces them all.
QStringList allEntityTypes() {
    QStringList names;
    for (std::string_view name : EnumNames<EntityType>::names)
        names.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
    return names;
}

// What the transaction of a delta page reports back. It is returned by value, so that the
// notifier's members change only after the await.
struct PageOutcome {
    qint64 highest = 0;
    qint64 applied = 0;
    QStringList entityTypes;
};

} // namespace

// A JSON text "[1]" throws, while an array value [1] gives an empty object. For a delta entry the
// exception fails the whole page; for a change event it becomes the failure text that leads to a
// retry.
Json SyncClientNotifier::parsePayload(const Json& value) {
    if (value.is_object())
        return value;
    if (value.is_string() && !value.get<std::string>().empty()) {
        Json decoded = readJson(value.get<std::string>());
        if (!decoded.is_object())
            throw PlainError(QStringLiteral("Payload is not a JSON object"));
        return decoded;
    }
    return Json::object();
}

void SyncClientNotifier::enqueue(const SyncMessageV2& message) {
    switch (message.type()) {
    case SyncMessageV2Type::error:
    case SyncMessageV2Type::snapshotChunk:
    case SyncMessageV2Type::snapshotEnd:
    case SyncMessageV2Type::commandResult:
    case SyncMessageV2Type::deltaResponse:
    case SyncMessageV2Type::changeEvent:
        break;
    default:
        // Sign-in answers, pings and live queries are others' to handle.
        return;
    }
    m_queue.push_back(message);
    // While another run is at work this one returns at once, and the running loop takes the
    // message in its turn.
    spawn(processMessageQueue(m_session));
}

QCoro::Task<> SyncClientNotifier::processMessageQueue(quint64 session) {
    if (m_processing)
        co_return;
    // This copy of the shared flag can be read even after the notifier is destroyed. It is tested
    // before m_session for that reason.
    const std::shared_ptr<bool> alive = m_alive;
    m_processing = true;
    while (!m_queue.empty() || m_retryDue) {
        // The flag is cleared before the retry, so one raised again meanwhile is seen by the next
        // round. A due retry goes ahead of the queued messages.
        if (std::exchange(m_retryDue, false)) {
            co_await retryPendingEvent();
            // m_processing is not cleared on this way out: it may belong to a later connection's
            // run by now, and clearing it would let a second run start beside that one.
            if (!*alive || session != m_session)
                co_return;
            continue;
        }
        SyncMessageV2 message = std::move(m_queue.front());
        m_queue.pop_front();
        // Read before the message is moved away, because the log line of a failure still needs it.
        const SyncMessageV2Type type = message.type();
        try {
            co_await handleSyncMessage(std::move(message));
        } catch (...) {
            // A failing message is logged and given up; the loop goes on with the next one.
            AppLogger::error(QStringLiteral("Error processing sync message %1: %2")
                                 .arg(toName(type), errorText(std::current_exception())),
                             logTag);
        }
        // A disconnect emptied the queue; a later connection works off its own.
        if (!*alive || session != m_session)
            co_return;
    }
    // No await lies between the loop's last look at the queue and this line, so no message can
    // arrive in between and be left without a run.
    m_processing = false;
}

QCoro::Task<> SyncClientNotifier::handleSyncMessage(SyncMessageV2 message) {
    switch (message.type()) {
    case SyncMessageV2Type::error:
        handleError(message);
        break;
    case SyncMessageV2Type::snapshotChunk:
        handleSnapshotChunk(message);
        break;
    case SyncMessageV2Type::snapshotEnd:
        co_await handleSnapshotEnd(std::move(message));
        break;
    case SyncMessageV2Type::commandResult: {
        const std::optional<CommandResult>& result = message.commandResult();
        // Only the transport is told of the command's number. The cursor stays, because the change
        // itself has not been applied to the replica here.
        if (result && result->success() && result->seq() && m_client)
            m_client->acknowledgeSeq(*result->seq());
        break;
    }
    case SyncMessageV2Type::deltaResponse:
        co_await handleDeltaResponse(std::move(message));
        break;
    case SyncMessageV2Type::changeEvent:
        co_await handleChangeEvent(std::move(message));
        break;
    default:
        break;
    }
}

void SyncClientNotifier::handleError(const SyncMessageV2& message) {
    const QString text = message.errorMessage().value_or(QString());
    const Json payload = message.payload().value_or(Json());
    // A live query's error belongs to its query, not to replication.
    if (payload.is_object() && payload.contains("queryId"))
        return;
    // Only the start of the text is compared, so details may follow the word.
    if (text.startsWith(QLatin1String("staleCursor"))) {
        AppLogger::warning(QStringLiteral("Server reported stale delta cursor, requesting snapshot: ") + text,
                           logTag);
        m_gapDeltaAsked = false;
        // The snapshot is asked for first, so that the events keep being held once the catch-up ends.
        requestSnapshotResync();
        finishCatchUp();
        return;
    }
    AppLogger::debug(QStringLiteral("Server error during sync: ") + text, logTag);
    // Other errors end a waiting snapshot request, whose waiter gets the text as an exception.
    // Without such a request they are only logged.
    if (m_snapshot)
        m_snapshot->done->fail(
            std::make_exception_ptr(PlainError(QStringLiteral("Error del servidor: ") + text)));
}

void SyncClientNotifier::handleSnapshotChunk(const SyncMessageV2& message) {
    const Json payload = message.payload().value_or(Json());
    // A chunk without a rows array counts as an empty table, and its index is still recorded as
    // received.
    const Json rows = payload.is_object() && payload.contains("rows") && payload.at("rows").is_array()
                          ? payload.at("rows")
                          : Json::array();
    const QString key = message.entityType().value_or(QString());
    AppLogger::debug(QStringLiteral("Received snapshotChunk: %1 (%2 rows)").arg(key).arg(rows.size()),
                     logTag);
    // Chunks nobody asked for are not kept.
    if (!m_snapshot)
        return;
    // This assigns and does not append: a second chunk of the same entity type replaces the rows
    // of the first.
    if (message.entityType())
        m_snapshot->tables[key.toStdString()] = rows;
    if (message.chunkIndex())
        m_snapshot->received.insert(*message.chunkIndex());
    if (message.totalChunks())
        m_snapshot->expected = *message.totalChunks();
}

QCoro::Task<> SyncClientNotifier::handleSnapshotEnd(SyncMessageV2 message) {
    // The local pointer keeps the collection alive across the awaits, even if m_snapshot is
    // dropped or replaced meanwhile.
    const std::shared_ptr<SnapshotCollection> snapshot = m_snapshot;
    // Applied only for a request that waits: an unsolicited end would wipe the replica or move the cursor.
    if (!snapshot || !m_replica) {
        AppLogger::warning(QStringLiteral("Ignoring snapshotEnd without a snapshot request"), logTag);
        co_return;
    }
    // The announced total can raise the number of chunks required but not lower it: 5 announced
    // still requires indexes 0 to 31, 40 announced requires 0 to 39.
    const qint64 expected = std::max(snapshot->expected.value_or(0), snapshotChunkCount);
    QStringList missing;
    for (qint64 index = 0; index < expected; ++index)
        if (!snapshot->received.contains(index))
            missing.append(QString::number(index));
    if (!missing.isEmpty()) {
        const QString list = QLatin1Char('[') + missing.join(QStringLiteral(", ")) + QLatin1Char(']');
        AppLogger::error(
            QStringLiteral("Snapshot incomplete: missing chunk indexes %1 of %2").arg(list).arg(expected),
            logTag);
        // Failing before applyFullSync leaves the replica and the cursor as they were.
        snapshot->done->fail(std::make_exception_ptr(
            PlainError(QStringLiteral("Snapshot incomplete: missing chunks ") + list)));
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    const quint64 session = m_session;
    const std::shared_ptr<ClientDatabaseOperations> replica = m_replica;
    try {
        co_await replica->applyFullSync(std::exchange(snapshot->tables, Json::object()));
    } catch (...) {
        AppLogger::error(QStringLiteral("Error applying snapshot: ") + errorText(std::current_exception()),
                         logTag);
        snapshot->done->fail(std::current_exception());
        co_return;
    }
    if (!*alive || session != m_session)
        co_return;
    // The one way the cursor goes down: the replica is the server's as of this sequence number.
    if (message.seq())
        m_lastAppliedSeq = *message.seq();
    // The failed event has to go before the held ones are applied: while m_pending is set,
    // applyHeldEvents would do nothing.
    m_pending.reset();
    m_pendingRetries = 0;
    m_retryTimer.stop();
    if (message.seq() && m_client)
        m_client->acknowledgeSeq(*message.seq());
    // A newer request made during the database work stays in place. Clearing the finished one also
    // lets applyHeldEvents below run.
    if (m_snapshot == snapshot)
        m_snapshot.reset();
    emit replicaChanged(allEntityTypes());
    AppLogger::debug(QStringLiteral("Snapshot applied successfully"), logTag);
    // The events held meanwhile that are newer than the snapshot, before anyone is told.
    co_await applyHeldEvents();
    snapshot->done->complete();
}

QCoro::Task<> SyncClientNotifier::handleDeltaResponse(SyncMessageV2 message) {
    const Json payload = message.payload().value_or(Json::object());
    const Json entries =
        payload.is_object() && payload.contains("entries") && payload.at("entries").is_array()
            ? payload.at("entries")
            : Json::array();
    const qint64 pageEnd = message.seq().value_or(0);
    // The page's work captures copies and not the notifier, so it can end after a disconnect
    // without touching members.
    const qint64 cursor = m_lastAppliedSeq;
    const std::shared_ptr<ClientDatabaseOperations> replica = m_replica;
    if (!replica)
        co_return;
    const std::shared_ptr<bool> alive = m_alive;
    const quint64 session = m_session;
    auto applyPage = [replica, entries, cursor, pageEnd](Connection& connection) {
        PageOutcome outcome;
        outcome.highest = pageEnd;
        connection.transaction([&] {
            const QDateTime now = QDateTime::currentDateTime();
            for (const Json& entry : entries) {
                if (!entry.is_object())
                    continue;
                const Json id = entry.value("id", Json());
                const bool numbered = id.is_number_integer();
                const qint64 seq = numbered ? id.get<qint64>() : 0;
                // Entries the replica already has are skipped. With the cursor at 100 and entries
                // 99, 101 and 102, two are applied and 99 is passed over. An entry without a
                // whole-number id cannot be compared, so it is applied and does not raise the
                // highest number.
                if (numbered && seq <= cursor)
                    continue;
                const Json opType = entry.value("opType", Json());
                // A missing or null opType falls back to commandType; with neither, the entry is
                // an update.
                const OperationType type =
                    operationTypeOf(opType.is_null() ? entry.value("commandType", Json()) : opType);
                const QString entityType = textOf(entry.value("entityType", Json()));
                // dump() gives the id in JSON form: 101 becomes delta_101, and a missing id
                // delta_null.
                const Operation operation(QStringLiteral("delta_") + QString::fromStdString(id.dump()), type,
                                          entityType, textOf(entry.value("entityId", Json())),
                                          parsePayload(entry.value("payload", Json())), now);
                replica->applyOperation(connection, operation);
                if (numbered)
                    outcome.highest = std::max(outcome.highest, seq);
                if (!outcome.entityTypes.contains(entityType))
                    outcome.entityTypes.append(entityType);
                ++outcome.applied;
            }
        });
        return outcome;
    };
    PageOutcome outcome;
    try {
        outcome = co_await m_database.database().run(std::move(applyPage));
    } catch (...) {
        if (!*alive || session != m_session)
            co_return;
        // Asking for the same page again would fail the same way: a snapshot replaces the replica instead,
        // and the catch-up it ends holds the events for it, as after a stale cursor.
        AppLogger::error(QStringLiteral("Error applying deltaResponse: %1, requesting snapshot")
                             .arg(errorText(std::current_exception())),
                         logTag);
        requestSnapshotResync();
        finishCatchUp();
        // If no snapshot is being collected after the request, nothing else may move the held
        // events on, so the gap timer is started for them.
        if (!m_snapshot && heldEventCount() > 0 && !m_gapTimer.isActive())
            m_gapTimer.start(timerDurations().syncClientEventGap);
        co_return;
    }
    if (!*alive || session != m_session)
        co_return;
    // The page end counts even when its last entry is lower. With the cursor at 100, a last entry
    // of 107 and a page end of 110, the cursor becomes 110 and event 111 connects. A page without
    // a number adds 0 and cannot lower it.
    m_lastAppliedSeq = std::max({m_lastAppliedSeq, pageEnd, outcome.highest});
    if (!outcome.entityTypes.isEmpty())
        emit replicaChanged(outcome.entityTypes);
    if (message.seq() && m_client)
        m_client->acknowledgeSeq(*message.seq());
    AppLogger::debug(QStringLiteral("Applied deltaResponse: %1 entries").arg(outcome.applied), logTag);
    // Between pages m_catchUp and m_gapDeltaAsked stay set, so a catch-up goes on holding events
    // and a gap does not ask for a second delta.
    if (payload.value("hasMore", Json()) == true) {
        // Without a page end there is nothing to continue from, and the catch-up is not over either.
        if (message.seq() && m_client) {
            AppLogger::debug(QStringLiteral("Delta has more entries, requesting next batch"), logTag);
            m_client->requestDelta(*message.seq());
        }
        co_return;
    }
    // Taken out before the held events are applied, since holdsEvents() is true while it is set.
    // The waiter is told last, when the events that connect have been worked off.
    const std::shared_ptr<OneShot> catchUp = std::exchange(m_catchUp, nullptr);
    m_gapDeltaAsked = false;
    co_await applyHeldEvents();
    if (catchUp)
        catchUp->complete();
}

// Ends a catch-up without applying the held events, for the cases where a snapshot is requested
// instead. The waiter sees a normal completion, not a failure.
void SyncClientNotifier::finishCatchUp() {
    m_gapDeltaAsked = false;
    if (const std::shared_ptr<OneShot> catchUp = std::exchange(m_catchUp, nullptr))
        catchUp->complete();
}

// A delta asked for because of a gap is not among the reasons: events that connect to the cursor
// are still applied while it is under way.
bool SyncClientNotifier::holdsEvents() const {
    return m_snapshot || m_catchUp || m_pending;
}

void SyncClientNotifier::hold(const SyncMessageV2& message) {
    // The map keeps numbered events in sequence, and a repeated number replaces the earlier copy.
    // Events without a number keep their order of arrival.
    if (message.seq())
        m_held.insert_or_assign(*message.seq(), message);
    else
        m_heldUnnumbered.push_back(message);
}

QCoro::Task<> SyncClientNotifier::handleChangeEvent(SyncMessageV2 message) {
    // Each event is held first, even one that could be applied at once, so that order is decided
    // in one place. With the cursor at 10, event 12 waits; when 11 arrives, 11 and then 12 are
    // applied.
    hold(message);
    if (!m_pending) {
        if (!holdsEvents())
            co_await applyHeldEvents();
        co_return;
    }
    // A new event brings the retry forward instead of waiting for the timer.
    co_await retryPendingEvent();
}

QCoro::Task<> SyncClientNotifier::retryPendingEvent() {
    if (!m_pending)
        co_return;
    m_retryTimer.stop();
    const std::shared_ptr<bool> alive = m_alive;
    const quint64 session = m_session;
    // A copy, because m_pending may be reset or replaced while the database works.
    const SyncMessageV2 pending = *m_pending;
    const std::optional<QString> failure = co_await applyChangeEvent(pending);
    if (!*alive || session != m_session)
        co_return;
    if (!failure) {
        m_pending.reset();
        m_pendingRetries = 0;
        if (!holdsEvents())
            co_await applyHeldEvents();
        co_return;
    }
    ++m_pendingRetries;
    // The first and second failed retries start the timer again and the third gives up, which
    // makes four attempts with the original one.
    if (m_pendingRetries < 3) {
        AppLogger::warning(QStringLiteral("changeEvent seq=%1 failed again (%2), holding %3 later events: %4")
                               .arg(seqText(pending.seq()))
                               .arg(m_pendingRetries)
                               .arg(heldEventCount())
                               .arg(*failure),
                           logTag);
        m_retryTimer.start(timerDurations().syncClientEventRetry);
        co_return;
    }
    AppLogger::error(QStringLiteral("changeEvent seq=%1 failed %2 times, forcing snapshot resync: %3")
                         .arg(seqText(pending.seq()))
                         .arg(3)
                         .arg(*failure),
                     logTag);
    // The later events are dropped too, not applied over a replica that lacks the failed change.
    // The snapshot replaces all of it.
    m_pending.reset();
    m_pendingRetries = 0;
    m_held.clear();
    m_heldUnnumbered.clear();
    m_gapTimer.stop();
    requestSnapshotResync();
}

QCoro::Task<> SyncClientNotifier::applyHeldEvents() {
    const std::shared_ptr<bool> alive = m_alive;
    const quint64 session = m_session;
    // Checked anew each round: a failure below sets m_pending, and a snapshot or catch-up may
    // begin during the await. Each of them ends the loop.
    while (!holdsEvents()) {
        std::optional<SyncMessageV2> next;
        // Events without a number cannot be placed in the sequence, so they go first.
        if (!m_heldUnnumbered.empty()) {
            next = std::move(m_heldUnnumbered.front());
            m_heldUnnumbered.pop_front();
        } else {
            while (!m_held.empty() && m_held.begin()->first <= m_lastAppliedSeq) {
                AppLogger::debug(
                    QStringLiteral("Skipping already applied changeEvent seq=%1").arg(m_held.begin()->first),
                    logTag);
                m_held.erase(m_held.begin());
            }
            // Only the direct successor may go on. With the cursor at 20 and 18, 20, 21 and 23
            // held, the first two are dropped, 21 is applied and 23 waits for 22.
            if (m_held.empty() || m_held.begin()->first != m_lastAppliedSeq + 1)
                break;
            next = std::move(m_held.begin()->second);
            m_held.erase(m_held.begin());
        }
        const std::optional<QString> failure = co_await applyChangeEvent(*next);
        if (!*alive || session != m_session)
            co_return;
        if (failure) {
            AppLogger::error(QStringLiteral("Error applying changeEvent seq=%1, will retry: %2")
                                 .arg(seqText(next->seq()), *failure),
                             logTag);
            m_pending = std::move(next);
            m_pendingRetries = 0;
            m_retryTimer.start(timerDurations().syncClientEventRetry);
        }
    }
    // The gap timer runs for events that wait for a missing number. One already running is not
    // restarted, or a steady flow of later events would keep putting off the request.
    if (m_held.empty() && m_heldUnnumbered.empty())
        m_gapTimer.stop();
    else if (!holdsEvents() && !m_gapTimer.isActive())
        m_gapTimer.start(timerDurations().syncClientEventGap);
}

// No text means applied, already in the replica, or overtaken by a disconnect, so callers check
// the session before they take it as success.
QCoro::Task<std::optional<QString>> SyncClientNotifier::applyChangeEvent(SyncMessageV2 message) {
    const std::optional<qint64> seq = message.seq();
    if (seq && m_lastAppliedSeq >= *seq) {
        AppLogger::debug(QStringLiteral("Skipping already applied changeEvent seq=%1").arg(*seq), logTag);
        co_return std::nullopt;
    }
    const std::shared_ptr<ClientDatabaseOperations> replica = m_replica;
    if (!replica)
        co_return QStringLiteral("Sync client is not connected");
    const std::shared_ptr<bool> alive = m_alive;
    const quint64 session = m_session;
    const Json payload = message.payload().value_or(Json::object());
    const QString entityType = message.entityType().value_or(QString());
    try {
        // value() needs an object, so any other payload is replaced by an empty one, and the
        // operation becomes an update without an entity id.
        const Json field = payload.is_object() ? payload : Json::object();
        Operation operation(QStringLiteral("change_") + seqText(seq),
                            operationTypeOf(field.value("commandType", Json())), entityType,
                            textOf(field.value("entityId", Json())),
                            parsePayload(field.value("data", Json())), QDateTime::currentDateTime());
        co_await replica->applyOperation(std::move(operation));
    } catch (...) {
        co_return errorText(std::current_exception());
    }
    if (!*alive || session != m_session)
        co_return std::nullopt;
    if (seq) {
        // The cursor may have moved during the await, so it is only ever raised here.
        m_lastAppliedSeq = std::max(m_lastAppliedSeq, *seq);
        if (m_client)
            m_client->acknowledgeSeq(*seq);
    }
    emit replicaChanged({entityType});
    AppLogger::debug(QStringLiteral("Applied changeEvent: %1 seq=%2").arg(entityType, seqText(seq)), logTag);
    co_return std::nullopt;
}

void SyncClientNotifier::gapTimedOut() {
    // While events are held for another reason, the end of that phase deals with them.
    // m_gapDeltaAsked keeps it to one request at a time until the delta ends or a snapshot is
    // requested.
    if (heldEventCount() == 0 || holdsEvents() || m_gapDeltaAsked || !m_client ||
        m_client->state() != SyncClientState::connected)
        return;
    AppLogger::info(
        QStringLiteral("Change events after seq=%1 are missing, requesting delta").arg(m_lastAppliedSeq),
        logTag);
    m_gapDeltaAsked = true;
    m_client->requestDelta(m_lastAppliedSeq);
}

} // namespace brixo
