/*
 * Stores this PC's sync preferences through QSettings and publishes them. A setter writes its
 * keys, each flushed and checked at once, then republishes: the cached names and device id are
 * read back and settingsChanged() is emitted. Changes of mode and clearing are also recorded with
 * the audit service as a last step. A failed write throws before republishing, so neither the
 * signal nor the audit entry follows.
 */
#include "core/session/sync_settings_notifier.h"

#include "core/exceptions/dao_errors.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/session/sync_settings_keys.h"
#include "network/commands/audit_service.h"

#include <QSettings>
#include <QUuid>

namespace brixo {

namespace {

const QString auditEntityType = QStringLiteral("sync_mode");

// Keeps a missing key apart from an empty text: the first gives no value, the second an empty
// string.
std::optional<QString> readText(const QSettings& store, const QString& key) {
    const QVariant value = store.value(key);
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

SyncSettingsNotifier::SyncSettingsNotifier(AuditService& audit, QString settingsFile, QObject* parent)
    : SyncSettingsControl(parent)
    , m_audit(audit)
    , m_settingsFile(std::move(settingsFile)) {}

SyncSettingsNotifier::~SyncSettingsNotifier() = default;

void SyncSettingsNotifier::load() {
    (void)store();
    republish();
}

// Opens the store on first use and keeps it, so the file is chosen once: the given INI file, or
// the user's own store when the path is empty.
QSettings& SyncSettingsNotifier::store() {
    if (!m_store) {
        m_store = m_settingsFile.isEmpty()
                      ? std::make_unique<QSettings>(QStringLiteral("brixo"), QStringLiteral("brixo"))
                      : std::make_unique<QSettings>(m_settingsFile, QSettings::IniFormat);
    }
    return *m_store;
}

void SyncSettingsNotifier::write(const QString& key, const QVariant& value) {
    QSettings& settings = store();
    settings.setValue(key, value);
    // setValue() reports no failure itself; sync() forces the write, so that the status checked
    // next tells whether it worked.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw PlainError(QStringLiteral("The sync settings could not be stored in ") + settings.fileName());
}

void SyncSettingsNotifier::remove(const QString& key) {
    QSettings& settings = store();
    settings.remove(key);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw PlainError(QStringLiteral("The sync settings could not be stored in ") + settings.fileName());
}

void SyncSettingsNotifier::writeMode(SyncMode mode) {
    // Indexed by the enum's value, so the order must match SyncMode: client is 2 and gives
    // "client". A new mode needs its name at the same position.
    static const QString names[] = {QStringLiteral("none"), QStringLiteral("server"),
                                    QStringLiteral("client")};
    const int index = static_cast<int>(mode);
    write(syncKeys::modeName, names[index]);
    write(syncKeys::mode, index);
    AppLogger::debug(QStringLiteral("Sync mode stored: SyncMode.") + names[index], QStringLiteral("sync"));
}

// Reads from the store rather than taking the values just set, so the getters give what was really
// kept. The members are filled before the signal, since slots may read them.
void SyncSettingsNotifier::republish() {
    const QSettings& settings = store();
    m_localServerName = readText(settings, syncKeys::localServerName);
    m_clientName = readText(settings, syncKeys::clientName);
    m_deviceId = readText(settings, syncKeys::deviceId);
    emit settingsChanged();
}

QString SyncSettingsNotifier::storedServerUrl() const {
    // A const getter cannot open the store, so the result is empty until load() or a setter has
    // opened it.
    return m_store ? m_store->value(syncKeys::serverUrl).toString() : QString();
}

QString SyncSettingsNotifier::storedModeName() const {
    return m_store ? m_store->value(syncKeys::modeName).toString() : QString();
}

QCoro::Task<> SyncSettingsNotifier::clearSettings() {
    // Each key is removed and flushed by itself: if the second removal throws, the first key is
    // already gone and the others stay.
    for (const QString& key : {syncKeys::modeName, syncKeys::mode, syncKeys::serverUrl, syncKeys::serverName})
        remove(key);
    republish();
    co_await m_audit.log(AuditAction::settingsChange, auditEntityType, std::nullopt,
                         currentL10n().sConfiguracionDeSincronizacionLimpiada());
}

QCoro::Task<> SyncSettingsNotifier::setServerMode() {
    writeMode(SyncMode::server);
    republish();
    // The mode is stored and published before this await, so neither has to wait for the audit
    // entry.
    co_await m_audit.log(AuditAction::settingsChange, auditEntityType, std::nullopt,
                         QStringLiteral("Modo servidor"));
}

QCoro::Task<> SyncSettingsNotifier::setClientMode(DiscoveredServer server) {
    const QString url = server.url();
    // Address and name go before the mode, so a failure in either write leaves the earlier mode in
    // place instead of a client mode without its server.
    write(syncKeys::serverUrl, url);
    write(syncKeys::serverName, server.name);
    writeMode(SyncMode::client);
    republish();
    co_await m_audit.log(AuditAction::settingsChange, auditEntityType, std::nullopt,
                         QStringLiteral("Modo cliente: %1 (%2)").arg(server.name, url));
}

QCoro::Task<> SyncSettingsNotifier::setClientName(QString name) {
    write(syncKeys::clientName, name);
    republish();
    co_return;
}

QCoro::Task<> SyncSettingsNotifier::setLocalServerName(QString name) {
    write(syncKeys::localServerName, name);
    republish();
    co_return;
}

QCoro::Task<QString> SyncSettingsNotifier::getOrCreateDeviceId() {
    const std::optional<QString> stored = readText(store(), syncKeys::deviceId);
    // An empty stored id counts as missing and is replaced by a new one.
    if (stored && !stored->isEmpty()) {
        // Fills the cached id for deviceId() when load() has not run. Nothing was written, so no
        // signal is emitted.
        m_deviceId = stored;
        co_return *stored;
    }
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    write(syncKeys::deviceId, made);
    const QString readBack = store().value(syncKeys::deviceId).toString();
    republish();
    // Returns what the store now holds, and falls back to the new id if the read gives an empty
    // text.
    co_return readBack.isEmpty() ? made : readBack;
}

} // namespace brixo
