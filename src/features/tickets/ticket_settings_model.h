#pragma once

#include "features/tickets/ticket_settings_lists.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace brixo {

class AppSettingsState;
class RepositoryProviders;
class TaxState;
class TicketConfigNotifier;

// The ticket settings tab: the layout's elements, the taxes with their switches, the thank-you text and the
// sample ticket, over the stored layout. Every edit is stored at once; a failed write reports
// saveFailed(message) and the stored layout shows again.
class TicketSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("data/providers/app_settings_state.h")
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    Q_MOC_INCLUDE("data/providers/tax_state.h")
    Q_PROPERTY(brixo::AppSettingsState* appSettings READ appSettings WRITE setAppSettings NOTIFY sourcesChanged)
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   sourcesChanged)
    Q_PROPERTY(brixo::TaxState* taxes READ taxes WRITE setTaxes NOTIFY sourcesChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY phaseChanged)
    Q_PROPERTY(brixo::TicketElementsModel* elements READ elements CONSTANT)
    Q_PROPERTY(brixo::TicketTaxRowsModel* taxRows READ taxRows CONSTANT)
    Q_PROPERTY(brixo::TicketPreviewModel* preview READ preview CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY configChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY configChanged)
    Q_PROPERTY(QString thankYouMessage READ thankYouMessage NOTIFY configChanged)
    Q_PROPERTY(bool thankYouEditable READ thankYouEditable NOTIFY configChanged)

public:
    // The settings map first, then the taxes.
    enum Phase { Loading, SettingsFailed, TaxesFailed, Ready };
    Q_ENUM(Phase)

    explicit TicketSettingsModel(QObject* parent = nullptr);
    ~TicketSettingsModel() override;

    [[nodiscard]] AppSettingsState* appSettings() const { return m_settings; }
    void setAppSettings(AppSettingsState* settings);
    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] TaxState* taxes() const { return m_taxes; }
    void setTaxes(TaxState* taxes);

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] QString errorMessage() const { return m_errorMessage; }
    [[nodiscard]] TicketElementsModel* elements() { return &m_elements; }
    [[nodiscard]] TicketTaxRowsModel* taxRows() { return &m_taxRows; }
    [[nodiscard]] TicketPreviewModel* preview() { return &m_preview; }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString selectedText() const;
    [[nodiscard]] QString thankYouMessage() const;
    [[nodiscard]] bool thankYouEditable() const;
    [[nodiscard]] TicketConfig config() const;

    // The list's move as the view reports it: from the old index to the index after removal.
    Q_INVOKABLE void moveFromView(int from, int to);
    Q_INVOKABLE void setEnabled(const QString& elementName, bool enabled);
    Q_INVOKABLE void setTaxVisible(const QString& taxId, bool visible);
    // A blank text changes nothing; any other is stored as typed.
    Q_INVOKABLE void submitThankYouMessage(const QString& text);
    Q_INVOKABLE void reset();
    [[nodiscard]] Q_INVOKABLE static bool wideFor(qreal width);

    // The moment the tax statuses are read against; the clock by default.
    void setClock(std::function<QDateTime()> now);

signals:
    void sourcesChanged();
    void phaseChanged();
    void configChanged();
    void saveFailed(const QString& message);

private:
    void rebuildNotifier();
    void follow();
    void show();

    AppSettingsState* m_settings = nullptr;
    RepositoryProviders* m_repositories = nullptr;
    TaxState* m_taxes = nullptr;
    std::unique_ptr<TicketConfigNotifier> m_notifier;
    Phase m_phase = Loading;
    QString m_errorMessage;
    TicketElementsModel m_elements;
    TicketTaxRowsModel m_taxRows;
    TicketPreviewModel m_preview;
    std::function<QDateTime()> m_now;
};

} // namespace brixo
