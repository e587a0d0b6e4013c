/*
 * Checks how the notifier writes the synchronisation settings to an INI file and what it leaves in
 * the audit log. A test calls a setter through QCoro::waitFor, then looks at the result from three
 * sides: the notifier's own getters, a fresh QSettings on the same file, and the rows of the audit
 * table. The fixture gives each test its own folder, database and signed-in user, so nothing
 * stored carries over from one test to the next.
 */
#include "core/l10n/l10n.h"
#include "core/session/sync_settings_notifier.h"
#include "data/daos/dao_test_database.h"
#include "network/commands/acting_user.h"
#include "network/commands/audit_service.h"

#include <QCoroTask>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// Whether the task failed; QCoro::waitFor would wait for ever on one that throws.
QCoro::Task<> noteFailure(QCoro::Task<> task, bool& failed) {
    // The exception ends here and becomes a flag, so the outer task completes normally and can be
    // waited for. The flag is a reference: the caller must keep it alive until the task is done.
    try {
        co_await std::move(task);
    } catch (const std::exception&) {
        failed = true;
    }
}

// The notifier over an INI file of its own, its audit entries stamped with a signed-in user.
class SyncSettingsTest : public testing::Test {
protected:
    SyncSettingsTest() {
        // The expected audit texts are Spanish. The language is set for the whole process, so the
        // destructor puts English back for later tests.
        setCurrentLanguage(AppLanguage::es);
        db.addUser("u1", "Ana");
        users.signIn(ActingUser{QStringLiteral("u1"), QStringLiteral("Ana"), UserRole::admin});
    }
    ~SyncSettingsTest() override { setCurrentLanguage(AppLanguage::en); }

    [[nodiscard]] QString file() const { return dir.filePath(QStringLiteral("brixo.conf")); }
    // What another reader of the store sees.
    [[nodiscard]] QVariant stored(const QString& key) const { return QSettings(file(), QSettings::IniFormat).value(key); }
    void store(const QString& key, const QVariant& value) const {
        // The local QSettings writes its changes when it is destroyed, so the file holds the value
        // once this returns.
        QSettings settings(file(), QSettings::IniFormat);
        settings.setValue(key, value);
    }
    // Reads one row per query, moving OFFSET from 0 to the row count less one, and joins action,
    // entity type and details with blanks. Rows come in rowid order, so the last element is the
    // newest entry.
    [[nodiscard]] QStringList auditDetails() {
        QStringList details;
        const qint64 rows = db.count("audit_logs");
        for (qint64 n = 0; n < rows; ++n)
            details.append(std::get<QString>(db.scalar(
                "SELECT action || ' ' || entity_type || ' ' || details FROM audit_logs ORDER BY rowid LIMIT 1 OFFSET ?",
                {n})));
        return details;
    }

    // The order of these members matters: they are built from top to bottom, and the audit service
    // needs the database and the user holder, while the notifier needs the audit service and a
    // path inside the folder. Destruction runs the other way round.
    QTemporaryDir dir;
    test::DaoTestDatabase db;
    SignedInUserHolder users;
    AuditService audit{db.app(), users};
    SyncSettingsNotifier settings{audit, file()};
};

TEST_F(SyncSettingsTest, ClientModeStoresTheServerAndTheModeAndAuditsOnce) {
    settings.load();
    const DiscoveredServer caja{QStringLiteral("Caja"), QStringLiteral("192.168.1.5"), 8080, {}};
    QCoro::waitFor(settings.setClientMode(caja));

    EXPECT_EQ(stored("sync_server_url").toString(), "ws://192.168.1.5:8080/ws");
    EXPECT_EQ(stored("sync_server_name").toString(), "Caja");
    // The mode is kept twice, as a name and as a number: client is 2 here, and server is 1 in the
    // next test.
    EXPECT_EQ(stored("sync_mode_name").toString(), "client");
    EXPECT_EQ(stored("sync_mode").toInt(), 2);
    EXPECT_EQ(settings.storedServerUrl(), "ws://192.168.1.5:8080/ws");
    // Comparing with a list of one element also shows that the change left a single entry,
    // although several keys were written.
    EXPECT_EQ(auditDetails(), QStringList{"settingsChange sync_mode Modo cliente: Caja (ws://192.168.1.5:8080/ws)"});
}

TEST_F(SyncSettingsTest, ServerModeKeepsTheChosenServer) {
    settings.load();
    QCoro::waitFor(settings.setClientMode({QStringLiteral("Caja"), QStringLiteral("10.0.0.2"), 8080, {}}));
    // Changing to server mode rewrites the two mode keys and leaves the server's address and name
    // from the client mode before it.
    QCoro::waitFor(settings.setServerMode());

    EXPECT_EQ(stored("sync_mode_name").toString(), "server");
    EXPECT_EQ(stored("sync_mode").toInt(), 1);
    EXPECT_EQ(stored("sync_server_url").toString(), "ws://10.0.0.2:8080/ws");
    EXPECT_EQ(stored("sync_server_name").toString(), "Caja");
    EXPECT_EQ(auditDetails().last(), "settingsChange sync_mode Modo servidor");
}

TEST_F(SyncSettingsTest, ClearingForgetsModeAndServerOnlyAndIsAudited) {
    settings.load();
    QCoro::waitFor(settings.setClientName(QStringLiteral("Barra")));
    QCoro::waitFor(settings.setLocalServerName(QStringLiteral("Local")));
    const QString deviceId = QCoro::waitFor(settings.getOrCreateDeviceId());
    QCoro::waitFor(settings.setClientMode({QStringLiteral("Caja"), QStringLiteral("10.0.0.2"), 8080, {}}));
    int published = 0;
    // Connected after the setters above, so the count covers the clearing alone: four keys go, yet
    // one signal is published.
    QObject::connect(&settings, &SyncSettingsControl::settingsChanged, [&published] { ++published; });

    QCoro::waitFor(settings.clearSettings());

    // An invalid QVariant means that the key is absent; a key stored with an empty text would
    // still be valid.
    for (const char* key : {"sync_mode_name", "sync_mode", "sync_server_url", "sync_server_name"})
        EXPECT_FALSE(stored(QString::fromLatin1(key)).isValid()) << key;
    EXPECT_EQ(stored("sync_client_name").toString(), "Barra");
    EXPECT_EQ(stored("sync_local_server_name").toString(), "Local");
    EXPECT_EQ(stored("sync_device_id").toString(), deviceId);
    EXPECT_EQ(settings.clientName(), QStringLiteral("Barra"));
    EXPECT_EQ(settings.localServerName(), QStringLiteral("Local"));
    EXPECT_EQ(settings.storedServerUrl(), QString());
    EXPECT_EQ(published, 1);
    EXPECT_EQ(auditDetails().last(), "settingsChange sync_mode Configuración de sincronización limpiada");
}

TEST_F(SyncSettingsTest, AnEmptyStoredDeviceIdIsReplacedByANewUuidThatStays) {
    // The key exists but holds no text, which must count as having no id.
    store("sync_device_id", QString());
    settings.load();

    const QString first = QCoro::waitFor(settings.getOrCreateDeviceId());
    const QString second = QCoro::waitFor(settings.getOrCreateDeviceId());

    // The fixed 4 opening the third group is the UUID version, and 8, 9, a or b opening the fourth
    // is the variant.
    const QRegularExpression uuidV4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuidV4.match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(second, first);
    EXPECT_EQ(stored("sync_device_id").toString(), first);
    EXPECT_EQ(settings.deviceId(), first);
    // A later run reads the same id.
    SyncSettingsNotifier again(audit, file());
    // This notifier was not loaded explicitly, so the call has to find the stored id in the file
    // by itself.
    EXPECT_EQ(QCoro::waitFor(again.getOrCreateDeviceId()), first);
}

TEST_F(SyncSettingsTest, SettersCalledBeforeTheLoadStillStore) {
    ASSERT_FALSE(settings.isLoaded());
    // Before the load the name is nullopt, which is different from a name that was stored empty.
    EXPECT_EQ(settings.clientName(), std::nullopt);

    // An empty name is a real value: the key must be there afterwards and the getter gives an
    // empty text, no longer nullopt.
    QCoro::waitFor(settings.setClientName(QString()));
    QCoro::waitFor(settings.setLocalServerName(QStringLiteral("Mostrador")));

    // No test code called load, so the setters brought the notifier to the loaded state
    // themselves.
    EXPECT_TRUE(settings.isLoaded());
    EXPECT_TRUE(stored("sync_client_name").isValid());
    EXPECT_EQ(stored("sync_client_name").toString(), QString());
    EXPECT_EQ(settings.clientName(), QString());
    EXPECT_EQ(settings.localServerName(), QStringLiteral("Mostrador"));
}

TEST_F(SyncSettingsTest, AStoreThatCannotBeWrittenFailsTheSetterWithoutAnAuditEntry) {
    // A folder where the file should be: the store cannot be written.
    const QString blocked = dir.filePath(QStringLiteral("blocked.conf"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    SyncSettingsNotifier unwritable(audit, blocked);
    bool failed = false;
    QCoro::waitFor(noteFailure(unwritable.setServerMode(), failed));
    EXPECT_TRUE(failed);
    // A failed store leaves no entry, so the log does not report a mode change that did not
    // happen.
    EXPECT_EQ(db.count("audit_logs"), 0);
}

} // namespace
} // namespace brixo
