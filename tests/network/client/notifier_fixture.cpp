/*
 * Builds the client PC of the tests and the helpers that watch it. ClientPc listens to its
 * controller's signals from construction on and appends to states and changes, while connectTo()
 * and signIn() block in failureOf() and turn an exception into text. started() is the counterpart
 * that does not block: it spawns the task and leaves its end in a shared Outcome for the test to
 * poll.
 */
#include "notifier_fixture.h"

#include "core/logging/app_logger.h"
#include "core/services/task_spawner.h"

#include <QTest>

namespace brixo::test {

LogLines::LogLines() {
    AppLogger::setSink([this](const LogRecord& record) { lines.append(record.message); });
}

// The sink captures this object, so it must be gone before lines is destroyed.
LogLines::~LogLines() {
    AppLogger::setSink({});
}

QStringList LogLines::matching(const QString& start) const {
    QStringList found;
    for (const QString& line : lines)
        if (line.startsWith(start))
            found.append(line);
    return found;
}

DiscoveredServer serverAt(quint16 port) {
    return DiscoveredServer{QStringLiteral("Caja"), QStringLiteral("127.0.0.1"), port, {}};
}

ClientPc::ClientPc() {
    QObject::connect(&notifier, &SyncClientControl::stateChanged,
                     [this] { states.push_back(notifier.state()); });
    QObject::connect(&notifier, &SyncClientNotifier::replicaChanged,
                     [this](const QStringList& types) { changes.push_back(types); });
}

QString ClientPc::connectTo(quint16 port) {
    return failureOf(notifier.connect(serverAt(port)));
}

QString ClientPc::signIn(const QString& name, const QString& password) {
    // failureOf() discards a task's value, so this wrapper stores the login's answer in the PC
    // first. When the login throws, answer keeps what it held before.
    return failureOf([](ClientPc& pc, QString name, QString password) -> QCoro::Task<> {
        pc.answer = co_await pc.notifier.remoteLogin(std::move(name), std::move(password));
    }(*this, name, password));
}

void ClientPc::signInAndSync(const QString& name, const QString& password) {
    // A failed ASSERT returns from this method alone; the calling test goes on.
    ASSERT_EQ(signIn(name, password), QString());
    ASSERT_EQ(failureOf(notifier.syncInitialData()), QString());
}

bool ClientPc::waitFor(SyncClientState state, int waitMs) {
    return QTest::qWaitFor([this, state] { return notifier.state() == state; }, waitMs);
}

namespace {

// Holds its own share of the outcome, so the task may end after the test has dropped its copy. The
// failure is set before done, so whoever sees done can read it.
QCoro::Task<> runKeeping(QCoro::Task<> task, std::shared_ptr<Outcome> outcome) {
    QString failure;
    co_await catchFailure(std::move(task), failure);
    outcome->failure = failure;
    outcome->done = true;
}

} // namespace

std::shared_ptr<Outcome> started(QCoro::Task<> task) {
    auto outcome = std::make_shared<Outcome>();
    spawn(runKeeping(std::move(task), outcome));
    return outcome;
}

} // namespace brixo::test
