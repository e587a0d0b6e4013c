#pragma once

#include "core/services/demo_data_generator.h"
#include "features/demo_data/demo_data_config.h"
#include "features/demo_data/master_data_steps.h"
#include "features/demo_data/mock_seed.h"

#include <QCoroTask>
#include <QString>
#include <functional>

namespace brixo {

class AppDatabase;
class Connection;
class SyncServerControl;
struct MockPhotos;

// The demo data run: the sync server stopped, the pictures downloaded and the staff passwords hashed, then
// the wipe and every step in one transaction on the database worker, then the server started again when it
// was running. Every random value comes from one generator with the fixed seed, drawn in the steps' order,
// so two runs against the same users write the same rows.
class MockDataGenerator : public DemoDataGenerator {
public:
    // The trading history that follows the master data inside the same transaction.
    using HistorySteps = std::function<void(Connection&, MockSeed&, const DemoClock&)>;

    MockDataGenerator(AppDatabase& database, SyncServerControl& server, DemoDataConfig config,
                      QString avatarsFolder, DemoClock clock = &QDateTime::currentDateTime);

    [[nodiscard]] QCoro::Task<> generateMockData() override;
    void setHistorySteps(HistorySteps steps) { m_history = std::move(steps); }

private:
    [[nodiscard]] QCoro::Task<StaffPasswords> prepareStaffPasswords();
    [[nodiscard]] QCoro::Task<> run();
    void runSteps(Connection& connection, const MockPhotos& photos, const StaffPasswords& passwords,
                  QString& step) const;

    AppDatabase& m_database;
    SyncServerControl& m_server;
    DemoDataConfig m_config;
    QString m_avatarsFolder;
    DemoClock m_clock;
    HistorySteps m_history;
};

} // namespace brixo
