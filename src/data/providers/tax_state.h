#pragma once

#include "data/providers/stream_value.h"
#include "data/records/tax.h"

#include <QObject>
#include <QTimer>
#include <vector>

namespace brixo {

class RepositoryProviders;

// All taxes, and the taxes in force now that every cart applies. The taxes in force follow the clock as
// well as the data: when a tax's start or end time passes, their stream starts again, so a point of sale
// left running neither applies an expired tax nor misses a new one.
class TaxState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY taxesChanged)
    Q_PROPERTY(QString error READ error NOTIFY taxesChanged)

public:
    explicit TaxState(RepositoryProviders& repositories, QObject* parent = nullptr);

    // By name. The first reader of either list starts both streams.
    [[nodiscard]] const std::vector<Tax>& taxes();
    [[nodiscard]] const std::vector<Tax>& activeTaxes();
    [[nodiscard]] bool loaded() const { return m_taxes.loaded && m_active.loaded; }
    [[nodiscard]] QString error() const { return m_taxes.error.isEmpty() ? m_active.error : m_taxes.error; }
    // The stream of the taxes in force started again (another connection, the clock) and has delivered
    // nothing yet: the list and the error are still the former stream's.
    [[nodiscard]] bool activeLoading() const { return m_active.loading; }

signals:
    void taxesChanged();
    void activeTaxesChanged();

private:
    void ensureStarted();
    void start();
    void startActive();
    void scheduleNextChange();

    RepositoryProviders& m_repositories;
    StreamValue<std::vector<Tax>> m_taxes;
    StreamValue<std::vector<Tax>> m_active;
    QTimer m_clock;
    bool m_started = false;
};

} // namespace brixo
