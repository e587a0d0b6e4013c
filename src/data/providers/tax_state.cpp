#include "data/providers/tax_state.h"

#include "data/providers/repository_providers.h"
#include "data/providers/tax_clock.h"
#include "data/repositories/tax_repository.h"

#include <algorithm>

namespace brixo {

namespace {

// A far change is checked again after a day: the timer counts in int milliseconds.
constexpr qint64 longestWaitMs = 24LL * 60 * 60 * 1000;
// Fire just after the change, never before it: the stream compares whole seconds.
constexpr qint64 marginMs = 50;

} // namespace

TaxState::TaxState(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {
    m_clock.setSingleShot(true);
    m_clock.setTimerType(Qt::PreciseTimer);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        startActive();
        scheduleNextChange();
    });
    connect(&m_repositories, &RepositoryProviders::repositoriesChanged, this, [this] {
        if (m_started)
            start();
    });
}

const std::vector<Tax>& TaxState::taxes() {
    ensureStarted();
    return m_taxes.value;
}

const std::vector<Tax>& TaxState::activeTaxes() {
    ensureStarted();
    return m_active.value;
}

void TaxState::ensureStarted() {
    if (!m_started)
        start();
}

void TaxState::start() {
    m_started = true;
    m_taxes.follow([this] { return m_repositories.taxRepository()->watchAll(); }, this, asDelivered, [this] {
        scheduleNextChange();
        emit taxesChanged();
    });
    startActive();
}

void TaxState::startActive() {
    // A new stream takes the time of its start as the moment the taxes are in force.
    m_active.follow([this] { return m_repositories.taxRepository()->watchActiveTaxes(); }, this, asDelivered,
                    [this] { emit activeTaxesChanged(); });
}

void TaxState::scheduleNextChange() {
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<QDateTime> next = nextTaxChange(m_taxes.value, now);
    if (!next) {
        m_clock.stop();
        return;
    }
    m_clock.start(static_cast<int>(std::clamp<qint64>(now.msecsTo(*next) + marginMs, 0, longestWaitMs)));
}

} // namespace brixo
