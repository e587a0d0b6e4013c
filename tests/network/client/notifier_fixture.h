#pragma once

#include "client_test_support.h"
#include "core/session/session_stand_ins.h"
#include "core/update/connectivity_monitor.h"
#include "data/daos/dao_test_database.h"
#include "network/client/sync_client_notifier.h"
#include "signal_waits.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brixo::test {

// Network reports sent by the test.
class ReportedConnectivity final : public ConnectivityMonitor {
    Q_OBJECT

public:
    void subscribe() override { ++subscriptions; }
    void unsubscribe() override {}
    void report(QList<Kind> kinds) { emit connectivityChanged(kinds); }

    int subscriptions = 0;
};

// Whether discovery runs, and how often it was started and stopped.
class RecordingDiscovery final : public ServerDiscovery {
    Q_OBJECT

public:
    [[nodiscard]] std::vector<DiscoveredServer> servers() const override { return {}; }
    void startDiscovery() override {
        running = true;
        ++starts;
    }
    void stopDiscovery() override {
        running = false;
        ++stops;
    }

    bool running = true;
    int starts = 0;
    int stops = 0;
};

// The log lines written while it lives.
class LogLines {
public:
    LogLines();
    ~LogLines();
    [[nodiscard]] QStringList matching(const QString& start) const;

    QStringList lines;
};

// A client PC: its replica in a database file of its own, its preferences, discovery and network reports,
// and the controller over them, with every published state and changed entity type recorded.
class ClientPc {
public:
    ClientPc();

    // The failure's text, empty when connected.
    QString connectTo(quint16 port);
    QString signIn(const QString& name, const QString& password);
    // Signs in and takes the snapshot; fails the test on a failure.
    void signInAndSync(const QString& name, const QString& password);
    [[nodiscard]] bool waitFor(SyncClientState state, int waitMs = loadedWaitMs);

    DaoTestDatabase db;
    MemorySyncSettings settings;
    RecordingDiscovery discovery;
    ReportedConnectivity connectivity;
    SyncClientNotifier notifier{db.app(), settings, discovery, connectivity};
    std::vector<SyncClientState> states;
    std::vector<QStringList> changes;
    std::optional<QVariantMap> answer;
};

[[nodiscard]] DiscoveredServer serverAt(quint16 port);

// Runs a task to its end in the background, keeping its failure's text.
struct Outcome {
    bool done = false;
    QString failure;
};
[[nodiscard]] std::shared_ptr<Outcome> started(QCoro::Task<> task);

} // namespace brixo::test
