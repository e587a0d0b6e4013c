#pragma once

#include "core/logging/app_logger.h"
#include "core/services/timer_durations.h"
#include "core/update/app_relauncher.h"
#include "core/update/installer_runner.h"
#include "core/update/update_service.h"
#include "local_http_server.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace brixo {

// An answer of the local server with the status and body.
[[nodiscard]] LocalHttpServer::Response answer(int status, QByteArray body);

// A service over a local HTTP server, downloading into a folder of the test, with its log lines collected.
class UpdateServiceTest : public testing::Test {
protected:
    UpdateServiceTest();
    ~UpdateServiceTest() override;
    // For a server that never answers: the time limits become short.
    static void expectNoAnswer();

    // QCoro::waitFor never returns from a task that fails: these wait for a wrapper that can't fail.
    template <typename T> T await(QCoro::Task<T> task) {
        return QCoro::waitFor(outcome(std::move(task))).value_or(T{});
    }
    void await(QCoro::Task<> task) { (void)QCoro::waitFor(outcome(std::move(task))); }

    // The message of the failure the task ends with; empty when it succeeds.
    template <typename Error, typename T> QString failureOf(QCoro::Task<T> task) {
        return QCoro::waitFor(messageOf<Error>(std::move(task)));
    }

    template <typename T> static QCoro::Task<std::optional<T>> outcome(QCoro::Task<T> task) {
        try {
            co_return co_await std::move(task);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "failed: " << error.what();
        }
        co_return std::nullopt;
    }
    static QCoro::Task<bool> outcome(QCoro::Task<> task) {
        try {
            co_await std::move(task);
            co_return true;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "failed: " << error.what();
        }
        co_return false;
    }
    template <typename Error, typename T> static QCoro::Task<QString> messageOf(QCoro::Task<T> task) {
        try {
            co_await std::move(task);
        } catch (const Error& error) {
            co_return error.message();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "failed otherwise: " << error.what();
        }
        co_return QString();
    }

    // A manifest of the given version whose installer is served at /installer.exe.
    [[nodiscard]] UpdateManifest manifestFor(const QString& version = QStringLiteral("1.5.0")) const;
    [[nodiscard]] QString installerPath(const QString& version = QStringLiteral("1.5.0")) const;
    // The names in the download folder.
    [[nodiscard]] QStringList downloadFolderEntries() const;
    [[nodiscard]] bool logged(LogLevel level, const QString& message) const;
    // Another user's file is made with chown, which needs root (as the test machines run).
    [[nodiscard]] static bool giveToAnotherUser(const QString& path);
    [[nodiscard]] static bool writeFile(const QString& path, const QByteArray& content);
    [[nodiscard]] bool loggedStartingWith(LogLevel level, const QString& prefix) const;

    QTemporaryDir m_root;
    QString m_downloadFolder;
    LocalHttpServer m_server;
    ProcessInstallerRunner m_runner;
    ProcessAppRelauncher m_relauncher;
    UpdateService m_service;
    std::vector<LogRecord> m_logs;
};

} // namespace brixo
