/*
 * Tests the two steps between a downloaded installer and an installed update: comparing the file's
 * SHA-256 digest, and running the file. The fixture writes an installer, often a small shell
 * script, and keeps its digest; the tests then pass path and digest to the update service and
 * check the result, the log records and the files left behind. The script records its arguments in
 * a file, so that file's absence shows that the script did not run.
 */
#include "core/update/update_errors.h"
#include "update_service_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace brixo {
namespace {

// Qt's own hash gives the reference value, as lower-case hex.
QString sha256Of(const QByteArray& content) {
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

// An installer file in the download folder, and the digest it verifies with.
class InstallerTest : public UpdateServiceTest {
protected:
    InstallerTest() {
        // The folder must exist before a file can be written in it. The installer itself is not
        // created here, so a test can also run without one.
        QDir().mkpath(m_downloadFolder);
        m_path = installerPath();
    }

    void writeInstaller(const QByteArray& content) {
        // Content and digest are set together; a test that wants them to differ writes the file
        // directly or passes another digest.
        ASSERT_TRUE(writeFile(m_path, content));
        m_digest = sha256Of(content);
    }

    // A shell script that records its arguments, one a line, and ends with the given command.
    void writeScript(const QString& last = QStringLiteral("exit 0")) {
        // Both texts go into one arg call, so a percent sign in the path is not taken for a place
        // marker. The script's printf repeats its format for each argument, which gives one line
        // each.
        writeInstaller(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n%2\n")
                           .arg(argumentsFile(), last)
                           .toUtf8());
    }

    [[nodiscard]] QString argumentsFile() const { return m_root.filePath(QStringLiteral("arguments.txt")); }

    QString m_path;
    QString m_digest;
};

struct Expectation {
    const char* name;
    // A function, because the digest is known only once the test has written the file.
    QString (*expected)(const QString& digest);
    bool verifies;
    // Kept apart from verifies: an expected value without any hex digit fails, but logs no
    // mismatch.
    bool logsMismatch;
};

class Sha256Test : public InstallerTest, public testing::WithParamInterface<Expectation> {};

TEST_P(Sha256Test, ComparesTheNormalisedDigest) {
    const Expectation& row = GetParam();
    writeInstaller("installer bytes");
    const QString expected = row.expected(m_digest);

    EXPECT_EQ(await(m_service.verifySha256(m_path, expected)), row.verifies);

    // Repeats the clean-up that the log message should show, keeping hex digits only. The prefix
    // "sha256:" does not vanish: its a, 2, 5 and 6 stay, so the value becomes "a256" and the
    // digest, 68 digits that cannot match.
    QString normalised = expected;
    normalised.remove(QRegularExpression(QStringLiteral("[^0-9a-fA-F]")));
    EXPECT_EQ(logged(LogLevel::Error,
                     QStringLiteral("SHA-256 no coincide: esperado=%1 actual=%2").arg(normalised, m_digest)),
              row.logsMismatch);
    if (!row.logsMismatch) {
        EXPECT_TRUE(m_logs.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Digests, Sha256Test,
    testing::Values(
        Expectation{"lowerCase", [](const QString& d) { return d; }, true, false},
        Expectation{"upperCaseBlanksColons",
                    [](const QString& d) {
                        QString spaced;
                        // Takes two digits at a time and puts a colon or a blank after them in
                        // turn: ab12cd becomes "AB:12 CD:".
                        for (qsizetype i = 0; i < d.size(); i += 2)
                            spaced += d.mid(i, 2).toUpper() +
                                      (i % 4 == 0 ? QStringLiteral(":") : QStringLiteral(" "));
                        return spaced;
                    },
                    true, false},
        Expectation{"empty", [](const QString&) { return QString(); }, false, false},
        Expectation{"noHexDigits", [](const QString&) { return QStringLiteral("zz-zz"); }, false, false},
        Expectation{"wrong",
                    [](const QString& d) { return QString(d).replace(0, 1, d[0] == u'0' ? u'1' : u'0'); },
                    false, true},
        Expectation{"prefixed", [](const QString& d) { return QStringLiteral("sha256:") + d; }, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is read in chunks of 1 MiB: an empty file, one below, at and past a chunk's end verify with the
// digest of their whole content, and one byte changed anywhere does not.
TEST_F(InstallerTest, TheDigestCoversTheWholeFile) {
    for (const qsizetype size : {qsizetype(0), qsizetype(3), qsizetype((1 << 20) - 1), qsizetype(1 << 20),
                                 qsizetype((1 << 20) + 1), qsizetype(5 << 20)}) {
        SCOPED_TRACE(size);
        QByteArray content(size, Qt::Uninitialized);
        // The pattern repeats every 251 bytes (0, 131, 262 % 251 = 11 and so on), which does not
        // divide a chunk of 1 MiB. Chunks therefore differ, and one that was skipped or read twice
        // would change the digest.
        for (qsizetype i = 0; i < size; ++i)
            content[i] = char(i * 131 % 251);
        writeInstaller(content);
        EXPECT_TRUE(await(m_service.verifySha256(m_path, m_digest)));
        // An empty file has no last byte to change.
        if (size == 0)
            continue;
        // Flips one bit of the last byte, the one a short final read would miss. Writing without
        // writeInstaller keeps the digest of the unchanged content.
        content[size - 1] = char(content[size - 1] ^ 1);
        ASSERT_TRUE(writeFile(m_path, content));
        EXPECT_FALSE(await(m_service.verifySha256(m_path, m_digest)));
    }
}

TEST_F(InstallerTest, OnlyTheUsersOwnRegularFileVerifies) {
    writeInstaller("installer bytes");
    const QString link = m_root.filePath(QStringLiteral("link.exe"));
    ASSERT_TRUE(QFile::link(m_path, link));
    const QString foreign = m_root.filePath(QStringLiteral("foreign.exe"));
    // The foreign file and the link's target hold the very bytes of the digest, so they are
    // refused for what they are and not for their content.
    ASSERT_TRUE(writeFile(foreign, "installer bytes"));
    ASSERT_TRUE(giveToAnotherUser(foreign)) << "making another user's file needs root";

    for (const QString& path : {m_root.filePath(QStringLiteral("missing.exe")), link, foreign})
        EXPECT_FALSE(await(m_service.verifySha256(path, m_digest))) << path.toStdString();
    EXPECT_TRUE(m_logs.empty());
    // The same file verifies by its own path, which shows that the link was refused for being a
    // link.
    EXPECT_TRUE(await(m_service.verifySha256(m_path, m_digest)));
}

TEST_F(InstallerTest, MissingInstallerFails) {
    // The digest here is not a full one, yet the error names the missing file.
    EXPECT_EQ(failureOf<UpdateLaunchException>(m_service.installUpdate(m_path, QStringLiteral("ab"))),
              QStringLiteral("Installer no encontrado: ") + m_path);
}

TEST_F(InstallerTest, InstallerRunsSilentlyAndCompletes) {
    writeScript();

    await(m_service.installUpdate(m_path, m_digest));

    // The service's task ends after the script did, so the record of arguments is complete when it
    // is read.
    QFile arguments(argumentsFile());
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(arguments.readAll(), QByteArray("/SP-\n/silent\n/noicons\n"));
    // The starting message is searched for, as other records may surround it; the completion
    // message must be the last one.
    const auto installing = std::find_if(m_logs.begin(), m_logs.end(), [&](const LogRecord& record) {
        return record.message == QStringLiteral("Instalando actualización: ") + m_path;
    });
    ASSERT_NE(installing, m_logs.end());
    EXPECT_EQ(m_logs.back().message, QStringLiteral("Installer de Windows completado"));
    EXPECT_EQ(m_logs.back().level, LogLevel::Info);
}

// A file that waited since its download is checked again: one that no longer verifies never starts.
TEST_F(InstallerTest, UnverifiedInstallerIsDeletedAndNeverStarts) {
    for (const bool emptyDigest : {false, true}) {
        // Written again in each round, because the refused installer of the round before was
        // deleted.
        writeScript();
        const QString expected = emptyDigest ? QString() : sha256Of("the file that was downloaded");

        EXPECT_EQ(failureOf<UpdateLaunchException>(m_service.installUpdate(m_path, expected)),
                  QStringLiteral("La verificación de integridad falló (SHA-256 no coincide)"));
        EXPECT_FALSE(QFileInfo::exists(m_path));
        EXPECT_FALSE(QFileInfo::exists(argumentsFile()));
    }
}

TEST_F(InstallerTest, FailedOrCrashedInstallerIsNotInstalled) {
    // The first script ends by itself with code 3. The second kills its own shell with a signal,
    // so there is no exit code and the message carries -1.
    for (const auto& [last, code] :
         {std::pair{QStringLiteral("exit 3"), 3}, {QStringLiteral("kill -SEGV $$"), -1}}) {
        writeScript(last);
        EXPECT_EQ(failureOf<UpdateLaunchException>(m_service.installUpdate(m_path, m_digest)),
                  QStringLiteral("Installer terminó con código %1").arg(code));
        EXPECT_FALSE(logged(LogLevel::Info, QStringLiteral("Installer de Windows completado")));
    }
}

} // namespace
} // namespace brixo
