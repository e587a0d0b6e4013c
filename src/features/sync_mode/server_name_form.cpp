/*
 * Trims the typed name and saves it through the sync settings, leaving the busy state and the
 * outcome to SavingForm.
 */
#include "features/sync_mode/server_name_form.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "core/session/session_services.h"

namespace brixo {

ServerNameForm::ServerNameForm(QObject* parent)
    : SavingForm(friendlyWriteFailure, parent) {}

void ServerNameForm::submit(const QString& name) {
    // A submit during a running save, or without settings, is dropped without a message.
    if (busy() || !m_settings)
        return;
    QPointer<SyncSettingsControl> settings = m_settings;
    spawn(runSave([settings, name = name.trimmed()]() -> QCoro::Task<> {
        if (settings)
            co_await settings->setLocalServerName(name);
    }));
}

QString ServerNameForm::savedMessage() const {
    return currentL10n().sNombreGuardado();
}

} // namespace brixo
