#pragma once

#include "network/commands/sync_client_link.h"
#include "network/remote/remote_queries.h"

#include <QObject>
#include <map>
#include <memory>

namespace brixo {

class SyncClient;
class SyncMessageV2;

// The delta frame's payload merged into the last complete rows, by the text of each row's "id": added and
// updated rows replace or append (rows without "id" in them are dropped), removed ids go, "orderedIds"
// puts its known ids first, the rows without "id" stay last.
[[nodiscard]] QueryRows mergeQueryDelta(const QueryRows& rows, const Json& payload);

// The client side of the live queries of one connection: each query under its own id, the server's full
// and delta updates turned into complete row lists, one unwatch when a query ends. The server answers a
// query only on a signed-in connection, so a query goes out once the sign-in is accepted, and every live
// query is registered again after the sign-in that follows a lost connection or a refusal for want of one.
class RemoteQueryManager final : public QObject, public RemoteQueries {
    Q_OBJECT

public:
    // What the manager uses of the connection; a SyncClient's own, or a test's.
    struct Link {
        // Fails when the frame cannot be sent.
        std::function<void(const SyncMessageV2&)> send;
        std::function<SyncClientState()> state;
        // Whether the server accepted a sign-in on the current connection; signed in when not given.
        std::function<bool()> signedIn;
    };

    // Follows the client's frames and states for its whole life.
    explicit RemoteQueryManager(SyncClient& client, QObject* parent = nullptr);
    explicit RemoteQueryManager(Link link, QObject* parent = nullptr);
    ~RemoteQueryManager() override;

    [[nodiscard]] WatchHandle watchQuery(QString queryType, std::optional<Json> params, RowsHandler onRows,
                                         ErrorHandler onError) override;
    [[nodiscard]] QCoro::Task<QueryRows> queryOnce(QString queryType, std::optional<Json> params) override;
    // Sends every registered query the server does not hold yet under its id; a query that cannot be sent
    // waits for the next successful sign-in.
    void resubscribeAll();
    // Let go of for another connection's manager: every query still waiting fails, as its connection is
    // gone, rather than holding whoever waits on it for ever.
    void abandon();

    void handleMessage(const SyncMessageV2& message);
    void handleStateChange(SyncClientState state);

    [[nodiscard]] std::size_t subscriptionCount() const { return m_subscriptions.size(); }
    // Some registered query waits to be sent.
    [[nodiscard]] bool needsResubscribe() const;

private:
    struct Subscription;

    [[nodiscard]] QString nextQueryId();
    // Registers and sends when the connection may; a failed send fails the watch and leaves nothing.
    WatchHandle watch(QString queryType, std::optional<Json> params, RowsHandler onRows, ErrorHandler onError,
                      std::function<void()> onSent);
    void send(Subscription& subscription);
    [[nodiscard]] bool maySend() const;
    // The server holds none of the queries any more: each waits for the next sign-in.
    void forgetSent();
    void publish(const std::shared_ptr<Subscription>& subscription);
    void cleanup(const QString& queryId);

    Link m_link;
    std::map<QString, std::shared_ptr<Subscription>> m_subscriptions;
    bool m_signedIn = true;
    qint64 m_queryCounter = 0;
};

} // namespace brixo
