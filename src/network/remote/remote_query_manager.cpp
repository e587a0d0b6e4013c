/*
 * Runs the live queries of one connection. watch files a Subscription under a fresh id and sends
 * it once the connection is signed in; handleMessage finds the Subscription a frame names,
 * replaces or merges its stored rows and publishes the complete list. The sign-in flag and the
 * sent flag of each Subscription decide what resubscribeAll sends and whether cleanup owes the
 * server an unwatch. One-shot reads are the same watch with a RowsWait behind both handlers,
 * stopped at the first outcome. No lock guards this state, so calls, frames and timers belong on
 * one thread.
 */
#include "network/remote/remote_query_manager.h"

#include "core/exceptions/dao_errors.h"
#include "core/logging/app_logger.h"
#include "core/services/timer_durations.h"
#include "network/client/sync_client.h"
#include "network/models/sync_message_v2.h"

#include <QCoroSignal>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

namespace brixo {

namespace {

const QString logTag = QStringLiteral("brixo.sync");

// A number becomes its JSON text, so the ids 7 and "7" name the same row. A row whose id is absent
// or null gives nothing and cannot be addressed by a delta.
std::optional<QString> idText(const Json& row) {
    if (!row.is_object())
        return std::nullopt;
    const auto it = row.find("id");
    if (it == row.end() || it->is_null())
        return std::nullopt;
    return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
}

// Has to agree with idText on how an id becomes text, or a removed 7 would miss the row stored
// under "7".
QString elementText(const Json& value) {
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

// A missing key or a value that is no array counts as an empty list, and entries that are not
// objects are left out.
QueryRows objectsOf(const Json& payload, const char* key) {
    QueryRows rows;
    const auto it = payload.find(key);
    if (it == payload.end() || !it->is_array())
        return rows;
    for (const Json& row : *it)
        if (row.is_object())
            rows.push_back(row);
    return rows;
}

std::optional<QString> queryIdOf(const SyncMessageV2& message) {
    if (!message.payload() || !message.payload()->is_object())
        return std::nullopt;
    const auto it = message.payload()->find("queryId");
    if (it == message.payload()->end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// The wait of a one-shot read: settled by the first list, an error, or the end of its time.
class RowsWait final : public QObject {
    Q_OBJECT
public:
    // The flag goes up before the signal, since done() may resume the waiting coroutine inside
    // this call. For the same reason the outcome must be stored before settle() is called.
    void settle() {
        if (settled)
            return;
        settled = true;
        emit done();
    }
    bool settled = false;
    std::optional<QueryRows> rows;
    std::exception_ptr error;

signals:
    void done();
};

// The first outcome wins: a second list, or one that comes after the timeout, changes nothing.
RemoteQueries::RowsHandler rowsInto(const std::shared_ptr<RowsWait>& wait) {
    return [wait](QueryRows rows) {
        if (wait->settled)
            return;
        wait->rows = std::move(rows);
        wait->settle();
    };
}

RemoteQueries::ErrorHandler errorInto(const std::shared_ptr<RowsWait>& wait) {
    return [wait](std::exception_ptr error) {
        if (wait->settled)
            return;
        wait->error = std::move(error);
        wait->settle();
    };
}

// The handle ends the query when the wait is over, whatever its outcome.
QCoro::Task<QueryRows> awaitRows(std::shared_ptr<RowsWait> wait, WatchHandle handle) {
    // An outcome that is already in has emitted done() before anyone listened, and waiting for the
    // signal then would never end.
    if (!wait->settled)
        co_await qCoro(wait.get(), &RowsWait::done);
    handle.stop();
    // Both handlers store their outcome before they settle, so without an error rows holds a
    // value.
    if (wait->error)
        std::rethrow_exception(wait->error);
    co_return std::move(*wait->rows);
}

} // namespace

// With rows a, b, c and a delta of added d, updated b, removed a and orderedIds d, b, byId becomes
// a, new b, c, d; the ordered ids give d, b, and c follows as the one left over: d, new b, c.
QueryRows mergeQueryDelta(const QueryRows& rows, const Json& payload) {
    std::vector<std::pair<QString, Json>> byId;
    QHash<QString, std::size_t> positions;
    QueryRows withoutId;
    // A known id keeps its place and only its content changes, so an id that occurs twice still
    // yields one row.
    auto put = [&](const QString& id, const Json& row) {
        const auto known = positions.constFind(id);
        if (known != positions.cend()) {
            byId[*known].second = row;
            return;
        }
        positions.insert(id, byId.size());
        byId.emplace_back(id, row);
    };
    for (const Json& row : rows) {
        if (const std::optional<QString> id = idText(row))
            put(*id, row);
        else
            withoutId.push_back(row);
    }
    // Updated comes after added, so an id in both ends with its updated content.
    for (const char* key : {"added", "updated"})
        for (const Json& row : objectsOf(payload, key))
            if (const std::optional<QString> id = idText(row))
                put(*id, row);
    QSet<QString> removed;
    if (const auto it = payload.find("removed"); it != payload.end() && it->is_array())
        for (const Json& id : *it)
            removed.insert(elementText(id));

    QueryRows merged;
    merged.reserve(byId.size() + withoutId.size());
    QSet<QString> placed;
    if (const auto it = payload.find("orderedIds"); it != payload.end() && it->is_array()) {
        for (const Json& entry : *it) {
            const QString id = elementText(entry);
            const auto known = positions.constFind(id);
            // Removal only filters the output and leaves positions as it was, so removed must be
            // asked too. The check on placed keeps an id listed twice from yielding its row twice.
            if (known == positions.cend() || removed.contains(id) || placed.contains(id))
                continue;
            placed.insert(id);
            merged.push_back(byId[*known].second);
        }
    }
    // Without orderedIds this is the whole result: old rows in their old order, then the new ones.
    // Rows already placed were copied, so moving the others out of byId takes nothing still
    // needed.
    for (auto& [id, row] : byId)
        if (!removed.contains(id) && !placed.contains(id))
            merged.push_back(std::move(row));
    for (Json& row : withoutId)
        merged.push_back(std::move(row));
    return merged;
}

// Shared between the map and whichever method is working on it, so it outlives its own removal
// from the map while a handler runs.
struct RemoteQueryManager::Subscription {
    QString queryId;
    QString queryType;
    std::optional<Json> params;
    // The base that the next delta is merged into; a lost connection does not clear it.
    QueryRows rows;
    // The server holds the query: its request went out on the current signed-in connection.
    bool sent = false;
    // Set when no unwatch may follow: one was already tried, or the request never left.
    bool unwatched = false;
    RowsHandler onRows;
    ErrorHandler onError;
    // Told once, when the request first goes out.
    std::function<void()> onSent;
};

// The lambdas hold the client weakly. Once it is gone, sending fails, the state reads disconnected
// and the sign-in reads false.
RemoteQueryManager::RemoteQueryManager(SyncClient& client, QObject* parent)
    : RemoteQueryManager(Link{[client = QPointer(&client)](const SyncMessageV2& message) {
                                  if (!client)
                                      throw StateError(QStringLiteral("Not connected to server"));
                                  client->sendCommandMessage(message);
                              },
                              [client = QPointer(&client)] {
                                  return client ? client->state() : SyncClientState::disconnected;
                              },
                              [client = QPointer(&client)] { return client && client->isSignedIn(); }},
                         parent) {
    connect(&client, &SyncClient::messageReceived, this, &RemoteQueryManager::handleMessage);
    connect(&client, &SyncClient::stateChanged, this, &RemoteQueryManager::handleStateChange);
}

// The flag is read through m_link because link has been moved from, which relies on m_link being
// declared before m_signedIn. It is asked for here since handleMessage does not see a sign-in
// accepted earlier.
RemoteQueryManager::RemoteQueryManager(Link link, QObject* parent)
    : QObject(parent)
    , m_link(std::move(link))
    , m_signedIn(!m_link.signedIn || m_link.signedIn()) {}

// Drops the handlers without calling them, so a plain watchQuery hears nothing; a queryOnce fails
// through its own connection to destroyed().
RemoteQueryManager::~RemoteQueryManager() = default;

// The counter keeps ids apart when the clock gives the same microsecond twice or is set back:
// q_5000_0 is followed by q_5000_1.
QString RemoteQueryManager::nextQueryId() {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    return QStringLiteral("q_%1_%2").arg(micros).arg(m_queryCounter++);
}

bool RemoteQueryManager::maySend() const {
    return m_signedIn && m_link.state() == SyncClientState::connected;
}

// If the link throws, sent stays false and onSent stays in place, so a later attempt starts
// afresh. Taking onSent out before the call keeps a resubscribe from telling it again.
void RemoteQueryManager::send(Subscription& subscription) {
    m_link.send(
        SyncMessageV2::watchQueryRequest(subscription.queryId, subscription.queryType, subscription.params));
    subscription.sent = true;
    if (std::function<void()> onSent = std::exchange(subscription.onSent, nullptr))
        onSent();
}

WatchHandle RemoteQueryManager::watch(QString queryType, std::optional<Json> params, RowsHandler onRows,
                                      ErrorHandler onError, std::function<void()> onSent) {
    auto subscription = std::make_shared<Subscription>();
    subscription->queryId = nextQueryId();
    subscription->queryType = std::move(queryType);
    subscription->params = std::move(params);
    subscription->onRows = std::move(onRows);
    subscription->onError = std::move(onError);
    subscription->onSent = std::move(onSent);
    // Only a disconnected link refuses the query. While reconnecting, or connected without a
    // sign-in, it is registered unsent and goes out through resubscribeAll.
    if (!maySend() && m_link.state() == SyncClientState::disconnected)
        throw StateError(QStringLiteral("Not connected to server"));
    // Registered before the send, so an answer arriving during it would already find its query.
    m_subscriptions[subscription->queryId] = subscription;
    if (maySend()) {
        try {
            send(*subscription);
        } catch (...) {
            // Nothing reached the server, so there is nothing to unwatch.
            subscription->unwatched = true;
            m_subscriptions.erase(subscription->queryId);
            throw;
        }
    }
    // The handle knows only the id and a weak pointer, so stopping it after the query failed or
    // the manager went away does nothing.
    return WatchHandle::onStop([self = QPointer(this), id = subscription->queryId] {
        if (self)
            self->cleanup(id);
    });
}

WatchHandle RemoteQueryManager::watchQuery(QString queryType, std::optional<Json> params, RowsHandler onRows,
                                           ErrorHandler onError) {
    return watch(std::move(queryType), std::move(params), std::move(onRows), std::move(onError), {});
}

// A refusal by watch is thrown inside the coroutine and reaches the caller where the task is
// awaited. A query that never goes out has no time limit; it then ends through abandon or the
// manager's destruction.
QCoro::Task<QueryRows> RemoteQueryManager::queryOnce(QString queryType, std::optional<Json> params) {
    auto wait = std::make_shared<RowsWait>();
    // Copied now because queryType is moved into watch below, while the timeout text needs it
    // later.
    const QString type = queryType;
    // The wait for the answer starts when the request goes out, which may be at a later sign-in.
    auto startClock = [weak = std::weak_ptr(wait), type] {
        const std::shared_ptr<RowsWait> pending = weak.lock();
        if (!pending)
            return;
        // The wait is the timer's context object, so the timer dies with it. A resubscribe does
        // not restart the clock, as onSent is told once.
        QTimer::singleShot(timerDurations().remoteQueryOnce, Qt::PreciseTimer, pending.get(), [weak, type] {
            if (const std::shared_ptr<RowsWait> late = weak.lock())
                errorInto(late)(
                    std::make_exception_ptr(PlainError(QStringLiteral("queryOnce timeout for ") + type)));
        });
    };
    // A connection that ends before the request went out answers nothing.
    connect(this, &QObject::destroyed, wait.get(), [weak = std::weak_ptr(wait)] {
        if (const std::shared_ptr<RowsWait> pending = weak.lock())
            errorInto(pending)(
                std::make_exception_ptr(StateError(QStringLiteral("Not connected to server"))));
    });
    WatchHandle handle = watch(std::move(queryType), std::move(params), rowsInto(wait), errorInto(wait),
                               std::move(startClock));
    QCoro::Task<QueryRows> answer = awaitRows(wait, std::move(handle));
    co_return co_await std::move(answer);
}

void RemoteQueryManager::publish(const std::shared_ptr<Subscription>& subscription) {
    // A copy: the handler may end this very query.
    const RowsHandler onRows = subscription->onRows;
    if (onRows)
        onRows(subscription->rows);
}

// A sign-in concerns all queries; the other handled frames concern the one named by their queryId.
void RemoteQueryManager::handleMessage(const SyncMessageV2& message) {
    switch (message.type()) {
    case SyncMessageV2Type::authResponse:
        // Only the JSON value true counts. The flag must be set before resubscribeAll, which sends
        // nothing while maySend() is false.
        if (message.payload() && message.payload()->value("success", Json()) == true) {
            m_signedIn = true;
            resubscribeAll();
        }
        return;
    case SyncMessageV2Type::error:
    case SyncMessageV2Type::queryUpdate:
    case SyncMessageV2Type::queryDeltaUpdate:
        break;
    default:
        return;
    }
    const std::optional<QString> queryId = queryIdOf(message);
    if (!queryId) {
        // The server refused a request for want of a sign-in: the queries go out again after the next one.
        if (message.type() == SyncMessageV2Type::error &&
            message.errorMessage() == QStringLiteral("Authentication required")) {
            m_signedIn = false;
            forgetSent();
        }
        return;
    }
    const auto found = m_subscriptions.find(*queryId);
    // A frame may still be under way when its query ends, so an unknown id is ignored.
    if (found == m_subscriptions.end())
        return;
    const std::shared_ptr<Subscription> subscription = found->second;
    // queryIdOf found an id, so the payload is present and an object.
    const Json& payload = *message.payload();
    if (message.type() == SyncMessageV2Type::error) {
        // Handler and text are taken first because cleanup clears the handlers. The query is gone
        // from the map before onError runs, so a handler that stops its handle or watches again
        // meets a settled state.
        const ErrorHandler onError = subscription->onError;
        const QString text = message.errorMessage().value_or(QString());
        cleanup(*queryId);
        if (onError)
            onError(
                std::make_exception_ptr(StateError(text.isEmpty() ? QStringLiteral("Query error") : text)));
        return;
    }
    if (message.type() == SyncMessageV2Type::queryUpdate)
        subscription->rows = objectsOf(payload, "rows");
    else
        subscription->rows = mergeQueryDelta(subscription->rows, payload);
    publish(subscription);
}

// Reaching connected is not enough to send: the flag stays down until an accepted authResponse,
// which then sends the queries again under their old ids.
void RemoteQueryManager::handleStateChange(SyncClientState state) {
    if (state == SyncClientState::connected)
        return;
    m_signedIn = false;
    forgetSent();
}

void RemoteQueryManager::forgetSent() {
    for (auto& [id, subscription] : m_subscriptions)
        subscription->sent = false;
}

bool RemoteQueryManager::needsResubscribe() const {
    return std::any_of(m_subscriptions.cbegin(), m_subscriptions.cend(),
                       [](const auto& entry) { return !entry.second->sent; });
}

void RemoteQueryManager::resubscribeAll() {
    // Walks a copy, so a query registered or ended during a send cannot invalidate the loop.
    const auto registered = m_subscriptions;
    for (const auto& [id, subscription] : registered) {
        if (subscription->sent || !maySend())
            continue;
        // One failed send must not hold up the others; the query stays unsent and is tried at the
        // next call.
        try {
            send(*subscription);
        } catch (const std::exception& error) {
            AppLogger::warning(
                QStringLiteral("Resubscribe of %1 failed: %2").arg(id, QString::fromUtf8(error.what())),
                logTag);
        }
    }
}

void RemoteQueryManager::abandon() {
    // The map is emptied before any handler runs, so handles stopped in response find nothing in
    // cleanup and send no unwatch.
    const auto pending = std::exchange(m_subscriptions, {});
    for (const auto& [id, subscription] : pending) {
        static_cast<void>(std::exchange(subscription->onRows, nullptr));
        if (const ErrorHandler onError = std::exchange(subscription->onError, nullptr))
            onError(std::make_exception_ptr(StateError(QStringLiteral("Not connected to server"))));
    }
}

// Reached from a stopped handle and from an error frame, in either order; the second call finds no
// entry and returns.
void RemoteQueryManager::cleanup(const QString& queryId) {
    const auto found = m_subscriptions.find(queryId);
    if (found == m_subscriptions.end())
        return;
    const std::shared_ptr<Subscription> subscription = found->second;
    m_subscriptions.erase(found);
    // The handlers may hold the last owner of this manager: they go at the end, when nothing here is used.
    const RowsHandler onRows = std::exchange(subscription->onRows, nullptr);
    const ErrorHandler onError = std::exchange(subscription->onError, nullptr);
    // A query the server does not hold needs no unwatch.
    if (subscription->unwatched || !subscription->sent)
        return;
    subscription->unwatched = true;
    try {
        m_link.send(SyncMessageV2::unwatchQueryRequest(queryId));
    } catch (const std::exception&) {
        // The server forgets the queries of a lost connection by itself.
    }
}

// Unlike queryOnce it sets no timer, but an error of the query still ends the wait and is
// rethrown.
QCoro::Task<QueryRows> firstRows(RemoteQueries& queries, QString queryType, std::optional<Json> params) {
    auto wait = std::make_shared<RowsWait>();
    WatchHandle handle =
        queries.watchQuery(std::move(queryType), std::move(params), rowsInto(wait), errorInto(wait));
    QCoro::Task<QueryRows> answer = awaitRows(wait, std::move(handle));
    co_return co_await std::move(answer);
}

} // namespace brixo

#include "remote_query_manager.moc"
