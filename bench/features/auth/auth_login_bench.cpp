// One sign-in through the sign-in state on a real file against one bare PBKDF2-HMAC-SHA256 derivation of
// the same cost, with the longest stall of the event loop during the sign-ins, seen by a 1 ms timer.
#include "core/session/session_stand_ins.h"
#include "core/session/sync_mode_notifier.h"
#include "data/app_database/app_database.h"
#include "data/repositories/local_users_repository.h"
#include "features/auth/auth.h"
#include "network/commands/audit_service.h"
#include "network/interceptor/sync_interceptor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <openssl/evp.h>

namespace {

using namespace brixo;

const QString kName = QStringLiteral("Ana");
const QString kPassword = QStringLiteral("clave segura");

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "auth_login_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Given to the audit service in place of a signed-in user, so it finds no acting user, even after
// a sign-in has succeeded.
class NobodyActing : public ActingUserContext {
public:
    [[nodiscard]] std::optional<ActingUser> actingUser() const override { return std::nullopt; }
};

// A server PC's database with one user, and the sign-in state over its users repository.
struct LoginFixture {
    LoginFixture() {
        application();
        // The two mode objects are separate: this one goes to the sign-in state, operationMode to
        // the interceptor. Both have to be set to server.
        mode.setServerMode();
        operationMode.setMode(SyncOperationMode::server);
        // Uses the same name and password constants as the benchmark's login, which would
        // otherwise be refused.
        QCoro::waitFor(database->usersDao().createUser(database->database(), UsersCompanion::insert(kName, kPassword),
                                                       {BrixoModules::pos}));
    }

    // The order matters: each member is built from ones above it, and destruction runs the other
    // way, from auth down to the directory.
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> database = std::make_unique<AppDatabase>(dir.path());
    NobodyActing nobody;
    AuditService audit{*database, nobody};
    OperationModeHolder operationMode;
    SyncInterceptor interceptor{*database, audit, operationMode};
    std::shared_ptr<LocalUsersRepository> users = std::make_shared<LocalUsersRepository>(*database, interceptor);
    SyncModeNotifier mode;
    MemorySyncSettings settings;
    MemorySyncClient client;
    // The lambda captures this, so the fixture has to stay at its address as long as auth lives.
    Auth auth{AuthServices{mode, settings, client, [this] { return users; }, audit}};
};

// The longest gap between the ticks of a 1 ms timer while it runs.
class StallProbe {
public:
    // The timer ticks only while an event loop runs on this thread, here inside waitFor. If
    // something holds the loop for 40 ms, the next tick comes late and the gap is recorded as
    // about 40.
    StallProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // restart() returns the milliseconds since the last tick and starts the next gap in
            // one step.
            m_longest = std::max(m_longest, m_clock.restart());
        });
        m_clock.start();
        m_timer.start();
    }
    [[nodiscard]] double longestMs() const { return double(m_longest); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

void BM_AuthLogin(benchmark::State& state) {
    LoginFixture fixture;
    // Made after the fixture, so creating the user does not count as a stall.
    StallProbe probe;
    for (auto _ : state) {
        QCoro::waitFor(fixture.auth.login(kName, kPassword));
        if (!fixture.auth.signedIn())
            state.SkipWithError("sign-in refused");
    }
    // The largest gap over all the sign-ins of the run, not an average.
    state.counters["longestStallMs"] = probe.longestMs();
}
BENCHMARK(BM_AuthLogin)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BarePbkdf2(benchmark::State& state) {
    const QByteArray password = kPassword.toUtf8();
    const QByteArray salt(64, 'a');
    // 32 bytes is one SHA-256 output, so PBKDF2 computes a single block; a longer key would run
    // the 100000 rounds again for the next block.
    unsigned char key[32];
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), 100000,
                          EVP_sha256(), sizeof key, key);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_BarePbkdf2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
