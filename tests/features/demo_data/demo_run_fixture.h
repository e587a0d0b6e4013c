#pragma once

#include "core/session/session_services.h"
#include "data/daos/dao_support.h"
#include "data/daos/dao_test_database.h"
#include "features/demo_data/mock_data_generator.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace brixo::test {

// A stored value as text: "null", whole and real numbers as written, blobs by their size.
[[nodiscard]] QString cellText(const SqlValue& value);

// Every row as text with each id replaced by its order of first appearance; the insertion stamps and the
// salted password hashes left out.
[[nodiscard]] QStringList comparableDump(DaoTestDatabase& db);
// The administrator the runs keep: two modules and a link to an area.
void addDemoAdministrator(DaoTestDatabase& db);
[[nodiscard]] DemoDataConfig photosOffConfig();
// Runs the generator to its end: its failure, or empty when it succeeded.
[[nodiscard]] QString failureOf(MockDataGenerator& generator);
// "yyyy-MM-dd HH:mm" in local time.
[[nodiscard]] QDateTime localTime(const char* text);

// The sync server of the PC, recording its stops and starts.
class RecordingSyncServer : public SyncServerControl {
public:
    [[nodiscard]] bool isRunning() const override { return running; }
    QCoro::Task<> stop() override {
        calls << QStringLiteral("stop");
        if (onStop)
            onStop();
        running = false;
        co_return;
    }
    QCoro::Task<> start() override {
        calls << QStringLiteral("start");
        running = true;
        co_return;
    }

    bool running = false;
    QStringList calls;
    std::function<void()> onStop;
};

// A real database with one administrator who has two modules and a link to an area, the clock at
// Wednesday 2026-05-13 10:00 and the photos off.
class DemoRunFixture : public testing::Test {
protected:
    DemoRunFixture();

    [[nodiscard]] DemoDataConfig photosOff() const;
    void generate();
    // The run's failure, or empty when it succeeded.
    [[nodiscard]] QString failedGeneration();

    // Each row of the table as "column=value|...", in table order; text of blobs by their size.
    [[nodiscard]] QStringList rows(const QString& sql, const std::vector<SqlValue>& args = {});
    [[nodiscard]] QString text(const QString& sql, const std::vector<SqlValue>& args = {});
    [[nodiscard]] static QDateTime local(const char* text);
    [[nodiscard]] static QDateTime fromSeconds(const SqlValue& value);

    DaoTestDatabase db;
    QTemporaryDir avatars;
    RecordingSyncServer server;
    QDateTime now = local("2026-05-13 10:00");
    DemoDataConfig config = photosOff();
    // What the run writes after the master data; none unless a test sets it.
    MockDataGenerator::HistorySteps history;
    std::unique_ptr<MockDataGenerator> generator;
};

} // namespace brixo::test
