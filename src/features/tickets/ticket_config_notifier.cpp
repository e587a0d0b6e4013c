/*
 * Keeps the ticket layout being edited in step with the stored one. Each edit derives a new layout
 * from the current one and goes through save(), which shows it first and then writes its JSON in a
 * coroutine. When the settings change, build() puts the stored layout in place of the held one, so
 * an edit not yet stored gives way to it.
 */
#include "features/tickets/ticket_config_notifier.h"

#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/providers/app_settings_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/app_setting_repository.h"

#include <QPointer>

namespace brixo {
namespace {

const QString configKey = QStringLiteral("ticketConfig");

} // namespace

TicketConfig currentTicketConfig(AppSettingsState& settings) {
    if (settings.loading() || !settings.error().isEmpty())
        return {};
    return TicketConfig::fromJson(settings.value(configKey));
}

TicketConfigNotifier::TicketConfigNotifier(AppSettingsState& settings, RepositoryProviders& repositories,
                                           QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_repositories(repositories) {
    connect(&m_settings, &AppSettingsState::settingsChanged, this, &TicketConfigNotifier::build);
    m_config = currentTicketConfig(m_settings);
}

void TicketConfigNotifier::build() {
    TicketConfig stored = currentTicketConfig(m_settings);
    // A settings change that leaves the layout equal, such as one to another key, sends no signal.
    if (stored == m_config)
        return;
    m_config = std::move(stored);
    emit configChanged();
}

void TicketConfigNotifier::reorder(int oldIndex, int newIndex) {
    save(m_config.withOrder(movedElement(m_config.order(), oldIndex, newIndex)));
}

void TicketConfigNotifier::setEnabled(TicketElement element, bool enabled) {
    if (element == TicketElement::taxes || (element == TicketElement::items && !enabled))
        return;
    save(m_config.withDisabled(element, !enabled));
}

void TicketConfigNotifier::setTaxVisible(const QString& taxId, bool visible) {
    save(m_config.withTaxVisible(taxId, visible));
}

void TicketConfigNotifier::setThankYouMessage(QString text) {
    save(m_config.withThankYouMessage(std::move(text)));
}

void TicketConfigNotifier::reset() {
    save(TicketConfig());
}

void TicketConfigNotifier::save(TicketConfig config) {
    m_config = std::move(config);
    emit configChanged();
    // The coroutine takes its own copy of the JSON, so a later edit can't alter what this write
    // stores.
    spawn(store(m_config.toJson()));
}

QCoro::Task<> TicketConfigNotifier::store(QString json) {
    // The notifier can be destroyed while the write is awaited, so this guard is checked before
    // members are used again.
    QPointer<TicketConfigNotifier> self(this);
    QString failure;
    try {
        co_await m_repositories.appSettingRepository()->set(configKey, json);
    } catch (...) {
        failure = friendlyWriteFailure(std::current_exception());
    }
    if (!self || failure.isEmpty())
        co_return;
    emit saveFailed(failure);
    // The edit on show gives way to what the settings hold now.
    m_config = currentTicketConfig(m_settings);
    emit configChanged();
}

} // namespace brixo
