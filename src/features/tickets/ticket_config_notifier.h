#pragma once

#include "features/tickets/ticket_config.h"

#include <QCoroTask>
#include <QObject>

namespace brixo {

class AppSettingsState;
class RepositoryProviders;

// The layout the settings map holds now: the default while it loads, after its error and without one.
[[nodiscard]] TicketConfig currentTicketConfig(AppSettingsState& settings);

// The layout being edited: each edit shows at once and is stored as "ticketConfig"; every new settings map
// reads the stored layout again. A write that fails reports saveFailed and shows the stored layout again.
class TicketConfigNotifier : public QObject {
    Q_OBJECT

public:
    TicketConfigNotifier(AppSettingsState& settings, RepositoryProviders& repositories, QObject* parent = nullptr);

    [[nodiscard]] const TicketConfig& config() const { return m_config; }

    void reorder(int oldIndex, int newIndex);
    // The tax lines follow the visible taxes only, and the item lines always print: both ask nothing here.
    void setEnabled(TicketElement element, bool enabled);
    void setTaxVisible(const QString& taxId, bool visible);
    void setThankYouMessage(QString text);
    void reset();

signals:
    void configChanged();
    void saveFailed(const QString& message);

private:
    void build();
    void save(TicketConfig config);
    QCoro::Task<> store(QString json);

    AppSettingsState& m_settings;
    RepositoryProviders& m_repositories;
    TicketConfig m_config;
};

} // namespace brixo
