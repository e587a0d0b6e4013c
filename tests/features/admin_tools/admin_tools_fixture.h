#pragma once

#include "auth/auth_fixture.h"
#include "core/services/demo_data_generator.h"
#include "data/app_database/data_deletion.h"
#include "data/providers/currency_state.h"
#include "data/providers/repository_providers.h"
#include "features/admin_tools/admin_tools.h"
#include "features/admin_tools/factory_reset.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace brixo::test {

// The older stored form of the password "secret", cheap to check.
inline const QString secretPassword =
    QStringLiteral("sha256:abc:a42178b773273f5c9f24387fbea546af537d08b8c06b23631e44878b9ce47f49");

// A sync server that notes when it is stopped, and whether the sign-out's audit entry was written by then.
class RecordingServer : public SyncServerControl {
public:
    [[nodiscard]] bool isRunning() const override { return running; }
    QCoro::Task<> stop() override;
    QCoro::Task<> start() override;

    bool running = false;
    std::function<void()> onStop;
};

// A generator that notes its runs and fails with the text given; before it, a check of the currency state.
class RecordingGenerator : public DemoDataGenerator {
public:
    QCoro::Task<> generateMockData() override;

    QString failure;
    std::function<void()> onRun;
    int runs = 0;
};

// A signed-in server PC over a real database, with its own data folder and preference file; every step
// of a factory reset is noted in `steps`.
struct AdminToolsScope : AuthScope {
    AdminToolsScope();

    void signInAdmin();
    void storePreferences();
    [[nodiscard]] QStringList preferenceKeys() const;
    [[nodiscard]] QString dataEntry(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    PersistedState persisted;
    QStringList steps;
    RecordingServer server;
    RecordingGenerator generator;
    RepositoryProviders repositories{db.app(), interceptor, operationMode};
    CurrencyState currencies{repositories};
    FactoryReset reset{{[this] { return auth.logout(); }, server, mode,
                        [this] {
                            steps.append(QStringLiteral("delete"));
                            return deleteAllData(db.app(), persisted);
                        },
                        [this] { steps.append(QStringLiteral("reload")); }}};
    AdminTools tools{{auth, [this](UserViewModel user) { auth.updateUser(std::move(user)); },
                      [this] { return users; }, currencies, generator, reset}};
};

} // namespace brixo::test
