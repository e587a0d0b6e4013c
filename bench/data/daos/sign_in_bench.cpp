// Sign-in end to end, and a one-row read made while sign-ins run on another thread against the same read on
// an idle database: the password hash runs on a pool thread, so it holds neither the worker nor the loop.
#include "data/app_database/app_database.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <thread>

namespace {

using namespace brixo;

const QString kName = QStringLiteral("Ana");
const QString kPassword = QStringLiteral("clave segura");

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "sign_in_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A database with one signed-up user.
struct SignInFixture {
    SignInFixture()
        : database(std::make_unique<AppDatabase>(dir.path())) {
        application();
        userId = QCoro::waitFor(database->usersDao().createUser(
            database->database(), UsersCompanion::insert(kName, kPassword), {BrixoModules::pos}));
    }

    bool signIn() {
        return QCoro::waitFor(database->usersDao().login(database->database(), kName, kPassword)).has_value();
    }

    void readOneRow(benchmark::State& state) {
        const auto user = database->database().runSync(
            [dao = database->usersDao(), id = userId](Connection& c) { return dao.getUserById(c, id); });
        if (!user)
            state.SkipWithError("user not found");
        benchmark::DoNotOptimize(user);
    }

    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> database;
    QString userId;
};

void BM_SignIn(benchmark::State& state) {
    SignInFixture fixture;
    for (auto _ : state) {
        if (!fixture.signIn())
            state.SkipWithError("sign-in refused");
    }
}
BENCHMARK(BM_SignIn)->Unit(benchmark::kMillisecond);

void BM_OneRowReadIdle(benchmark::State& state) {
    SignInFixture fixture;
    for (auto _ : state)
        fixture.readOneRow(state);
}
BENCHMARK(BM_OneRowReadIdle)->Unit(benchmark::kMicrosecond);

void BM_OneRowReadDuringSignIns(benchmark::State& state) {
    SignInFixture fixture;
    std::atomic<bool> stop = false;
    std::atomic<int> signIns = 0;
    std::thread signer([&] {
        while (!stop) {
            fixture.signIn();
            ++signIns;
        }
    });
    while (signIns == 0 && !stop) // the first sign-in has passed its read: hashing is under way
        std::this_thread::yield();
    for (auto _ : state)
        fixture.readOneRow(state);
    stop = true;
    signer.join();
    state.counters["signIns"] = double(signIns.load());
}
BENCHMARK(BM_OneRowReadDuringSignIns)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
