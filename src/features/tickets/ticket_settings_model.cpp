/*
 * Joins the app settings, the taxes and the stored layout into what the ticket settings screen
 * shows. The sources can be set in any order; each setter leads to follow, which derives the
 * phase, and then to show, which refills the three list models. Edits from the view go only to the
 * notifier, and its configChanged signal leads back to show, so the lists follow the configuration
 * rather than the click. Without a notifier, edits do nothing.
 */
#include "features/tickets/ticket_settings_model.h"

#include "core/components/list_drop.h"
#include "core/l10n/l10n.h"
#include "data/providers/app_settings_state.h"
#include "data/providers/tax_state.h"
#include "features/tickets/ticket_config_notifier.h"
#include "features/tickets/ticket_preview.h"
#include "features/tickets/ticket_printing.h"

namespace brixo {
namespace {

const std::vector<Tax> noTaxes;

} // namespace

TicketSettingsModel::TicketSettingsModel(QObject* parent)
    : QObject(parent)
    , m_now([] { return QDateTime::currentDateTime(); }) {
    // show alone would not refresh the element labels, as that model signals only changed
    // switches; relabel does it. show then rebuilds the preview in the new language, and its
    // configChanged signal announces the translated counts.
    connect(&currentLanguageSignal(), &CurrentLanguageSignal::languageChanged, this, [this] {
        m_elements.relabel();
        show();
    });
}

// Defined here because destroying m_notifier needs the complete TicketConfigNotifier type.
TicketSettingsModel::~TicketSettingsModel() = default;

void TicketSettingsModel::setAppSettings(AppSettingsState* settings) {
    if (m_settings == settings)
        return;
    // Drops every connection from the old settings to this object, so a source that was replaced
    // can no longer trigger follow.
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (m_settings)
        connect(m_settings, &AppSettingsState::settingsChanged, this, &TicketSettingsModel::follow);
    // The notifier is constructed on the settings object, so a new one is needed whenever that
    // object changes.
    rebuildNotifier();
    emit sourcesChanged();
}

void TicketSettingsModel::setRepositories(RepositoryProviders* repositories) {
    if (m_repositories == repositories)
        return;
    m_repositories = repositories;
    rebuildNotifier();
    emit sourcesChanged();
}

void TicketSettingsModel::setTaxes(TaxState* taxes) {
    if (m_taxes == taxes)
        return;
    if (m_taxes)
        disconnect(m_taxes, nullptr, this, nullptr);
    m_taxes = taxes;
    if (m_taxes) {
        // Loaded once both of its streams are.
        connect(m_taxes, &TaxState::taxesChanged, this, &TicketSettingsModel::follow);
        connect(m_taxes, &TaxState::activeTaxesChanged, this, &TicketSettingsModel::follow);
    }
    follow();
    emit sourcesChanged();
}

void TicketSettingsModel::setClock(std::function<QDateTime()> now) {
    // show calls the clock unchecked and does so right away, so the function passed must not be
    // empty. The tax statuses then follow the new time at once.
    m_now = std::move(now);
    show();
}

void TicketSettingsModel::rebuildNotifier() {
    // The old notifier goes first, and its connections end with it. Unless both sources are set
    // none replaces it, and config falls back to a default layout.
    m_notifier.reset();
    if (m_settings && m_repositories) {
        m_notifier = std::make_unique<TicketConfigNotifier>(*m_settings, *m_repositories);
        connect(m_notifier.get(), &TicketConfigNotifier::configChanged, this, &TicketSettingsModel::show);
        connect(m_notifier.get(), &TicketConfigNotifier::saveFailed, this, &TicketSettingsModel::saveFailed);
    }
    follow();
}

void TicketSettingsModel::follow() {
    // Loading stands until something better is proven, so a missing source counts as loading. A
    // settings error hides a tax error, because the taxes are looked at only after the settings
    // have arrived.
    Phase phase = Loading;
    QString message;
    if (m_settings && !m_settings->loading()) {
        if (!m_settings->error().isEmpty()) {
            phase = SettingsFailed;
            message = m_settings->error();
        } else if (m_taxes) {
            // The first read starts the taxes' streams.
            static_cast<void>(m_taxes->taxes());
            if (!m_taxes->error().isEmpty()) {
                phase = TaxesFailed;
                message = m_taxes->error();
            } else if (m_taxes->loaded()) {
                phase = Ready;
            }
        }
    }
    // Signals only a real change of phase or message. Both are stored before show runs, since show
    // reads the phase.
    if (phase != m_phase || message != m_errorMessage) {
        m_phase = phase;
        m_errorMessage = message;
        emit phaseChanged();
    }
    // Runs even when the phase stays the same: a new business name arrives while already Ready and
    // must still reach the preview.
    show();
}

TicketConfig TicketSettingsModel::config() const {
    return m_notifier ? m_notifier->config() : TicketConfig();
}

void TicketSettingsModel::show() {
    const TicketConfig shown = config();
    // follow grants Ready only with taxes present and loaded, so m_taxes is read in that phase
    // alone. Until then the preview has neither taxes nor business data.
    const std::vector<Tax>& taxes = m_phase == Ready ? m_taxes->taxes() : noTaxes;
    m_elements.show(shown);
    m_taxRows.show(taxes, shown, m_now());
    m_preview.show(ticketPreview(m_settings && m_phase == Ready ? ticketBusiness(*m_settings) : TicketBusiness(),
                                 shown, taxes, currentL10n()));
    emit configChanged();
}

QString TicketSettingsModel::countText() const {
    return currentL10n().sArg0Elementos(qint64(config().order().size()));
}

QString TicketSettingsModel::selectedText() const {
    return currentL10n().sArg0Seleccionados(config().visibleTaxIds().size());
}

QString TicketSettingsModel::thankYouMessage() const {
    return config().effectiveThankYouMessage();
}

bool TicketSettingsModel::thankYouEditable() const {
    return config().isEnabled(TicketElement::thankYouMessage);
}

void TicketSettingsModel::moveFromView(int from, int to) {
    const int count = static_cast<int>(config().order().size());
    // Both rows must lie within 0 to count - 1, so with 15 elements a target of 15 is ignored. So
    // is a move onto the same row.
    if (!m_notifier || from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    // The notifier takes a drop slot rather than the target row the view reports, hence the
    // conversion.
    m_notifier->reorder(from, dropSlotOfViewMove(from, to));
}

void TicketSettingsModel::setEnabled(const QString& elementName, bool enabled) {
    const std::optional<TicketElement> element = ticketElementNamed(elementName);
    // A name that matches no element is ignored.
    if (m_notifier && element)
        m_notifier->setEnabled(*element, enabled);
}

void TicketSettingsModel::setTaxVisible(const QString& taxId, bool visible) {
    if (m_notifier)
        m_notifier->setTaxVisible(taxId, visible);
}

void TicketSettingsModel::submitThankYouMessage(const QString& text) {
    // Blank text is ignored, so the message in force stays. Other text is passed on untrimmed,
    // with any spaces around it.
    if (m_notifier && !text.trimmed().isEmpty())
        m_notifier->setThankYouMessage(text);
}

void TicketSettingsModel::reset() {
    if (m_notifier)
        m_notifier->reset();
}

bool TicketSettingsModel::wideFor(qreal width) {
    return ticketSettingsWide(width);
}

} // namespace brixo
