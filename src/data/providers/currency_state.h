#pragma once

#include "core/components/currency_view_model.h"
#include "data/providers/stream_value.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

namespace brixo {

class AppDatabase;
class CurrencyContext;
class CurrencyRepository;
class RepositoryProviders;

// The currencies and the base currency that amounts are shown in, following the data and the operation
// mode. Each start makes sure a base currency exists: an installation without one gets "USD".
class CurrencyState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY currenciesChanged)
    Q_PROPERTY(QString error READ error NOTIFY currenciesChanged)
    Q_PROPERTY(QString baseCode READ baseCode NOTIFY currenciesChanged)

public:
    explicit CurrencyState(RepositoryProviders& repositories, QObject* parent = nullptr);

    // In the repository's order. The first reader starts the stream.
    [[nodiscard]] const QList<CurrencyViewModel>& currencies();
    // The first currency marked as base, if any.
    [[nodiscard]] std::optional<CurrencyViewModel> baseCurrency();
    [[nodiscard]] bool loaded() const { return m_currencies.loaded; }
    [[nodiscard]] QString error() const { return m_currencies.error; }
    [[nodiscard]] QString baseCode();

    // Starts the stream and keeps the context that every amount on screen reads in step with it: the
    // base currency and the list once loaded, the failure when the stream fails.
    void feed(CurrencyContext& context);
    // Keeps the context's exchange-rate rows in step with the PC's own currencies table (a client's
    // replica), which the exchange-rates card shows in every mode.
    void feedRates(CurrencyContext& context, AppDatabase& database);

    // The demo-data tools switch the base-currency check on before they generate data; it starts on.
    void enableAutoSeed() { m_autoSeed = true; }
    // Reads the list again from the table, as after a data deletion, once the stream has started.
    void restart();

signals:
    void currenciesChanged();

private:
    void ensureStarted();
    void start();
    // Writes nothing once the state is gone: the repository's services may be gone with it.
    static QCoro::Task<> ensureBaseCurrencyExists(QPointer<CurrencyState> self,
                                                  std::shared_ptr<CurrencyRepository> repository);

    RepositoryProviders& m_repositories;
    StreamValue<QList<CurrencyViewModel>> m_currencies;
    StreamValue<QList<CurrencyViewModel>> m_localCurrencies;
    bool m_started = false;
    bool m_autoSeed = true;
    // A restart while a check runs (the mode's repositories arrive at sign-in) leaves that check alone: two
    // would both find no base and insert the same code.
    bool m_seeding = false;
};

} // namespace brixo
