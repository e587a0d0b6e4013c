/*
 * Holds the key strings under which the sync settings are stored; changing one would leave values
 * saved under the old key unread.
 */
#pragma once

#include <QString>

// The preference keys of this PC's sync settings.
namespace brixo::syncKeys {

// The mode is stored twice, as a name and as a number: "server" here and 1 under the next key.
inline const QString modeName = QStringLiteral("sync_mode_name");
inline const QString mode = QStringLiteral("sync_mode");
inline const QString serverUrl = QStringLiteral("sync_server_url");
inline const QString serverName = QStringLiteral("sync_server_name");
inline const QString localServerName = QStringLiteral("sync_local_server_name");
inline const QString clientName = QStringLiteral("sync_client_name");
inline const QString deviceId = QStringLiteral("sync_device_id");

} // namespace brixo::syncKeys
