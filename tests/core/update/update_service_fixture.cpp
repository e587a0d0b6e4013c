/*
 * Builds what the update tests share: a service fed by a local HTTP server, a download path in a
 * temporary directory and a list of log records to search. The log sink and the timer durations
 * are held outside the fixture object, so the constructor sets them and the destructor resets them
 * for the next test.
 */
#include "update_service_fixture.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace brixo {

using namespace std::chrono_literals;

namespace {

TimerDurations answerLimits(std::chrono::milliseconds limit) {
    TimerDurations durations;
    durations.manifestFetchTimeout = limit;
    durations.installerResponseTimeout = limit;
    return durations;
}

} // namespace

// Doesn't create the download folder, so a test can first put a link or a folder of its own there.
UpdateServiceTest::UpdateServiceTest()
    : m_downloadFolder(m_root.filePath(QStringLiteral("cache/updates")))
    , m_service(UpdateConfig{m_server.url(QStringLiteral("/version.json")), 200ms}, m_downloadFolder,
                m_runner, m_relauncher) {
    // What a local answer meets on a loaded machine; a test that waits for no answer shortens it.
    setTimerDurations(answerLimits(10s));
    AppLogger::setSink([this](const LogRecord& record) { m_logs.push_back(record); });
}

// Replaces all durations, not only the two limits, so call it before the request and before
// setting others.
void UpdateServiceTest::expectNoAnswer() {
    setTimerDurations(answerLimits(300ms));
}

UpdateServiceTest::~UpdateServiceTest() {
    // The sink captures this and writes to m_logs, so it has to go before the members are
    // destroyed.
    AppLogger::setSink({});
    setTimerDurations({});
}

LocalHttpServer::Response answer(int status, QByteArray body) {
    LocalHttpServer::Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

UpdateManifest UpdateServiceTest::manifestFor(const QString& version) const {
    return UpdateManifest(
        version, {}, {{QStringLiteral("windows"), m_server.url(QStringLiteral("/installer.exe")).toString()}},
        {}, std::nullopt, false);
}

QString UpdateServiceTest::installerPath(const QString& version) const {
    return QDir(m_downloadFolder).filePath(QStringLiteral("brixo-setup-%1.exe").arg(version));
}

// Hidden and System bring up dot files and dangling links too. A missing folder also gives an
// empty list.
QStringList UpdateServiceTest::downloadFolderEntries() const {
    return QDir(m_downloadFolder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool UpdateServiceTest::giveToAnotherUser(const QString& path) {
    // Changes a link itself, not its target.
    return ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

bool UpdateServiceTest::writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool UpdateServiceTest::logged(LogLevel level, const QString& message) const {
    return std::any_of(m_logs.begin(), m_logs.end(), [&](const LogRecord& record) {
        return record.level == level && record.message == message && record.tag == QLatin1String("update");
    });
}

bool UpdateServiceTest::loggedStartingWith(LogLevel level, const QString& prefix) const {
    return std::any_of(m_logs.begin(), m_logs.end(), [&](const LogRecord& record) {
        return record.level == level && record.message.startsWith(prefix) &&
               record.tag == QLatin1String("update");
    });
}

} // namespace brixo
