/*
 * Tests the update service without the notifier: the installer's file name, the manifest request,
 * and the download with its progress, digest, cancelling and folder rules. A test serves an
 * answer, awaits the service's task and looks at the result, the collected log and the download
 * folder. Where a failure is expected it uses failureOf(), because await() records an exception as
 * a test failure. Two tables of answers feed parameterized tests, each row with a fixture and
 * server of its own.
 */
#include "core/update/private_files.h"
#include "core/update/update_errors.h"
#include "update_service_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace brixo {
namespace {

using Response = LocalHttpServer::Response;
using End = Response::End;

// The fixed seed gives the same bytes in each run, so a failure can be repeated.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

TEST_F(UpdateServiceTest, InstallerPathAcceptsThreeNumbersWithOneSuffix) {
    EXPECT_EQ(m_service.installerPath(QStringLiteral("1.4.2")), installerPath(QStringLiteral("1.4.2")));
    EXPECT_EQ(QFileInfo(m_service.installerPath(QStringLiteral("1.4.2-beta.1"))).fileName(),
              QStringLiteral("brixo-setup-1.4.2-beta.1.exe"));
    // The version becomes part of a file name, so the slashes in "1.4.2-../x" and "1.4.2/" must
    // not get through: they could lead out of the download folder. "1.4" lacks the third number.
    for (const QString& version : {QStringLiteral("1.4"), QStringLiteral("1.4.2-beta+5"),
                                   QStringLiteral("1.4.2-../x"), QStringLiteral("1.4.2/")}) {
        try {
            (void)m_service.installerPath(version);
            ADD_FAILURE() << version.toStdString();
        } catch (const UpdateFormatError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Invalid version string from manifest: ") + version);
        }
    }
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. The warning is compared as a prefix, and only when no manifest is expected.
struct FetchCase {
    const char* name;
    Response response;
    bool givesManifest;
    const char* warning;
};

class FetchManifestTest : public UpdateServiceTest, public testing::WithParamInterface<FetchCase> {};

TEST_P(FetchManifestTest, AnswersBecomeAManifestOrNoneWithAWarning) {
    const FetchCase& row = GetParam();
    m_server.serve(QStringLiteral("/version.json"), row.response);
    // Without this the row would wait for the fixture's 10 s limit instead of 300 ms.
    if (!row.response.answer)
        expectNoAnswer();

    // Empty when the task returns none, but also when it throws; await() records a failure in the
    // second case, so the two can't be confused.
    const auto manifest = await(m_service.fetchManifest());

    EXPECT_EQ(manifest.has_value(), row.givesManifest);
    if (row.givesManifest)
        EXPECT_EQ(manifest->latestVersion(), QStringLiteral("1.5.0"));
    else
        EXPECT_TRUE(loggedStartingWith(LogLevel::Warning, QString::fromUtf8(row.warning))) << row.name;
}

Response unanswered() {
    Response response;
    response.answer = false;
    return response;
}

// The wrongTypes row is a JSON object whose "mandatory" is a string, not a boolean. It ends in a
// warning, while a body that is no object at all makes the task throw, as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Answers, FetchManifestTest,
    testing::Values(FetchCase{"ok", answer(200, R"({"latestVersion":"1.5.0"})"), true, ""},
                    FetchCase{"notModified", answer(304, {}), false, "Manifest fetch failed: HTTP 304"},
                    FetchCase{"notFound", answer(404, "missing"), false, "Manifest fetch failed: HTTP 404"},
                    FetchCase{"noAnswer", unanswered(), false, "Manifest fetch error: "},
                    FetchCase{"wrongTypes", answer(200, R"({"latestVersion":"1.5.0","mandatory":"yes"})"),
                              false, "Manifest fetch error: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateServiceTest, ManifestThatIsNotAJsonObjectReachesTheCaller) {
    // The second body is valid JSON, but an array; both have to give the same error.
    for (const QByteArray& body : {QByteArray("not json"), QByteArray(R"(["1.5.0"])")}) {
        m_server.serve(QStringLiteral("/version.json"), answer(200, body));
        EXPECT_EQ(failureOf<UpdateFormatError>(m_service.fetchManifest()),
                  QStringLiteral("Manifest JSON no es un objeto válido"));
    }
}

// The manifest decides which code runs, so only HTTPS (or this machine's loopback) may serve it.
TEST_F(UpdateServiceTest, ManifestIsNotTakenFromAnAddressThatProvesNothing) {
    const QString local = m_root.filePath(QStringLiteral("version.json"));
    // The file holds a readable manifest with a high version, so the refusal comes from its
    // address and not from its content.
    ASSERT_TRUE(writeFile(local, R"({"latestVersion":"9.0.0"})"));
    UpdateService fileService(UpdateConfig{QUrl::fromLocalFile(local)}, m_downloadFolder, m_runner,
                              m_relauncher);

    EXPECT_FALSE(await(fileService.fetchManifest()).has_value());
    EXPECT_TRUE(loggedStartingWith(LogLevel::Warning, QStringLiteral("Manifest fetch error: ")));
}

TEST_F(UpdateServiceTest, DownloadWithALengthReportsRisingFractionsAndWritesTheBody) {
    // 3 << 20 is 3,145,728 bytes, enough to arrive in several pieces and so give more than one
    // fraction.
    const QByteArray body = randomBytes(3 << 20);
    m_server.serve(QStringLiteral("/installer.exe"), answer(200, body));
    std::vector<double> fractions;

    const QString path = await(m_service.downloadInstaller(manifestFor(), [&](double fraction) {
                             fractions.push_back(fraction);
                         })).path;

    EXPECT_EQ(path, installerPath());
    ASSERT_GE(fractions.size(), 2U);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_GT(fractions.front(), 0.0);
    EXPECT_EQ(fractions.back(), 1.0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == body);
    // The final name alone: no partly written file may be left beside it.
    EXPECT_EQ(downloadFolderEntries(), QStringList{QStringLiteral("brixo-setup-1.5.0.exe")});
    EXPECT_TRUE(logged(LogLevel::Info,
                       QStringLiteral("Installer descargado: %1 (%2 bytes)").arg(path).arg(body.size())));
}

// The download hashes its body as it arrives, in the pieces the network hands over: its digest is the
// written file's, for bodies around the whole-file digest's read size and for several of them.
TEST_F(UpdateServiceTest, DownloadsDigestIsTheWrittenFiles) {
    // The sizes lie around the read boundary: one byte short of a chunk, exactly one, one byte
    // over, and five chunks with 3 bytes left. Size 0 checks the digest of an empty body.
    for (const qsizetype size : {qsizetype(0), qsizetype(1), ownFileChunk - 1, ownFileChunk, ownFileChunk + 1,
                                 5 * ownFileChunk + 3}) {
        SCOPED_TRACE(size);
        const QByteArray body = randomBytes(size);
        m_server.serve(QStringLiteral("/installer.exe"), answer(200, body));

        const DownloadedInstaller installer = await(m_service.downloadInstaller(manifestFor(), {}));

        // Compares with the bytes served, then with the file read back, so both a wrong digest and
        // a wrongly written file would show.
        EXPECT_EQ(installer.sha256.toLatin1(),
                  QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
        EXPECT_EQ(installer.sha256.toLatin1(), ownFileSha256(installer.path));
    }
}

TEST_F(UpdateServiceTest, DownloadWithoutALengthReportsOnlyTheEnd) {
    Response response = answer(200, randomBytes(200'000));
    // Without a total there is nothing to divide by, so the 1.0 at the end is the only fraction.
    response.announceLength = false;
    m_server.serve(QStringLiteral("/installer.exe"), response);
    std::vector<double> fractions;

    await(
        m_service.downloadInstaller(manifestFor(), [&](double fraction) { fractions.push_back(fraction); }));

    EXPECT_EQ(fractions, std::vector<double>{1.0});
    EXPECT_EQ(QFileInfo(installerPath()).size(), 200'000);
}

// Whatever waits at the installer's name, a left-over file or a planted link, goes before the request, and
// the body is never written through it.
TEST_F(UpdateServiceTest, DownloadReplacesWhatWaitsAtThePath) {
    ASSERT_TRUE(QDir().mkpath(m_downloadFolder));
    const QString outside = m_root.filePath(QStringLiteral("outside.txt"));
    ASSERT_TRUE(writeFile(outside, "keep"));
    ASSERT_TRUE(QFile::link(outside, installerPath()));
    ASSERT_TRUE(writeFile(installerPath(QStringLiteral("1.6.0")), "old"));
    // The 404 shows that the old 1.6.0 file goes even when no new one comes.
    m_server.serve(QStringLiteral("/installer.exe"), answer(404, "gone"));

    (void)failureOf<UpdateDownloadException>(
        m_service.downloadInstaller(manifestFor(QStringLiteral("1.6.0")), {}));
    EXPECT_FALSE(QFileInfo::exists(installerPath(QStringLiteral("1.6.0"))));

    m_server.serve(QStringLiteral("/installer.exe"), answer(200, "new installer"));
    await(m_service.downloadInstaller(manifestFor(), {}));
    EXPECT_FALSE(QFileInfo(installerPath()).isSymLink());
    QFile installer(installerPath());
    ASSERT_TRUE(installer.open(QIODevice::ReadOnly));
    EXPECT_EQ(installer.readAll(), QByteArray("new installer"));
    // Writing through the link would have replaced "keep" with the new installer.
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
}

struct FailedDownload {
    const char* name;
    Response response;
    const char* message;
    bool prefixOnly;
};

class FailedDownloadTest : public UpdateServiceTest, public testing::WithParamInterface<FailedDownload> {};

TEST_P(FailedDownloadTest, FailsWithItsMessageAndLeavesNoFile) {
    const FailedDownload& row = GetParam();
    m_server.serve(QStringLiteral("/installer.exe"), row.response);
    if (!row.response.answer)
        expectNoAnswer();

    const QString message =
        failureOf<UpdateDownloadException>(m_service.downloadInstaller(manifestFor(), {}));

    if (row.prefixOnly)
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(row.message))) << message.toStdString();
    else
        EXPECT_EQ(message, QString::fromUtf8(row.message));
    EXPECT_TRUE(downloadFolderEntries().isEmpty()) << downloadFolderEntries().join(',').toStdString();
    // False means that no download is in progress: a failed one has to be cleared, not only
    // reported.
    EXPECT_FALSE(m_service.cancelDownload());
}

// Announces 400,000 bytes but sends 100,000; the argument decides what then happens to the
// connection.
Response cutShort(End end) {
    Response response = answer(200, randomBytes(400'000));
    response.bodyBytesSent = 100'000;
    response.end = end;
    return response;
}

// A connection dropped in mid-body gives the same message as a cancelled download, so the text
// alone doesn't tell the two apart.
INSTANTIATE_TEST_SUITE_P(Answers, FailedDownloadTest,
                         testing::Values(FailedDownload{"notFound", answer(404, "no"),
                                                        "HTTP 404 al descargar el installer", false},
                                         FailedDownload{"dropped", cutShort(End::Drop), "Descarga cancelada",
                                                        false},
                                         FailedDownload{"noHead", unanswered(), "Error de descarga: ", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateServiceTest, CancelDuringTheBodyEndsTheDownload) {
    EXPECT_FALSE(m_service.cancelDownload());
    EXPECT_TRUE(m_logs.empty());
    m_server.serve(QStringLiteral("/installer.exe"), cutShort(End::Hold));
    // Keeps the first result only. Progress may be reported again, and a second cancelDownload()
    // could return false and hide it.
    std::optional<bool> cancelled;

    const QString message =
        failureOf<UpdateDownloadException>(m_service.downloadInstaller(manifestFor(), [&](double) {
            if (!cancelled)
                cancelled = m_service.cancelDownload();
        }));

    EXPECT_EQ(cancelled, true);
    EXPECT_EQ(message, QStringLiteral("Descarga cancelada"));
    EXPECT_TRUE(logged(LogLevel::Info, QStringLiteral("Descarga cancelada por el usuario")));
    EXPECT_TRUE(downloadFolderEntries().isEmpty());
}

TEST_F(UpdateServiceTest, DownloadFolderIsMadePrivate) {
    ASSERT_TRUE(QDir().mkpath(m_downloadFolder));
    // The two 5 digits (4 read + 1 execute) open the folder to group and others; the download has
    // to take them away, leaving 0x7000 under the mask below.
    ASSERT_TRUE(QFile::setPermissions(m_downloadFolder, QFileDevice::Permissions(0x7755)));
    m_server.serve(QStringLiteral("/installer.exe"), answer(200, "installer"));

    await(m_service.downloadInstaller(manifestFor(), {}));

    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Leaves out the 0x0700 digit, in which Qt reports the current user's rights and which
    // ownerOnly doesn't contain.
    const QFileDevice::Permissions ownerGroupOther(0x7077);
    EXPECT_EQ(QFile::permissions(m_downloadFolder) & ownerGroupOther, ownerOnly);
}

TEST_F(UpdateServiceTest, DownloadFolderThatIsALinkOrAnotherUsersIsRefused) {
    const QString elsewhere = m_root.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Makes only the parent, so the folder's own name is free for the link.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(m_downloadFolder).path()));
    ASSERT_TRUE(QFile::link(elsewhere, m_downloadFolder));
    m_server.serve(QStringLiteral("/installer.exe"), answer(200, "installer"));

    EXPECT_TRUE(failureOf<UpdateDownloadException>(m_service.downloadInstaller(manifestFor(), {}))
                    .startsWith(QStringLiteral("Error de descarga: ")));

    // Removes the link, not the folder it points to, so a real folder can take the name.
    ASSERT_TRUE(QFile::remove(m_downloadFolder));
    ASSERT_TRUE(QDir().mkpath(m_downloadFolder));
    ASSERT_TRUE(giveToAnotherUser(m_downloadFolder)) << "making another user's folder needs root";
    EXPECT_TRUE(failureOf<UpdateDownloadException>(m_service.downloadInstaller(manifestFor(), {}))
                    .startsWith(QStringLiteral("Error de descarga: ")));
    // Both refusals have to come before a request is sent, and nothing may have been written
    // through the link.
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

} // namespace
} // namespace brixo
