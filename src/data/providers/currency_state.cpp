/*
 * Keeps the currency list live from the current mode's repository and passes it on as view models.
 * The first read, or a feed, starts the stream; a repository change or a restart opens it again,
 * but only once it was started. Opening it also spawns a check that inserts a base currency when
 * there is none. A second stream, independent of that start flag, follows the local currencies
 * table for the exchange-rate rows.
 */
#include "data/providers/currency_state.h"

#include "core/components/currency_context.h"
#include "core/logging/app_logger.h"
#include "data/app_database/app_database.h"
#include "data/converters/uuid.h"
#include "data/providers/repository_providers.h"
#include "data/records/currency.h"
#include "data/repositories/currency_repository.h"
#include "data/repositories/watch_stream.h"

#include <algorithm>

namespace brixo {
namespace {

QList<CurrencyViewModel> viewModels(const std::vector<Currency>& rows) {
    QList<CurrencyViewModel> currencies;
    for (const Currency& row : rows)
        currencies.append(CurrencyViewModel::fromCurrency(row));
    return currencies;
}

} // namespace

CurrencyState::CurrencyState(RepositoryProviders& repositories, QObject* parent)
    : QObject(parent)
    , m_repositories(repositories) {
    connect(&m_repositories, &RepositoryProviders::repositoriesChanged, this, [this] {
        if (m_started)
            start();
    });
}

const QList<CurrencyViewModel>& CurrencyState::currencies() {
    ensureStarted();
    return m_currencies.value;
}

std::optional<CurrencyViewModel> CurrencyState::baseCurrency() {
    const QList<CurrencyViewModel>& all = currencies();
    const auto base =
        std::find_if(all.begin(), all.end(), [](const CurrencyViewModel& c) { return c.isBase; });
    if (base == all.end())
        return std::nullopt;
    return *base;
}

QString CurrencyState::baseCode() {
    const std::optional<CurrencyViewModel> base = baseCurrency();
    return brixo::baseCode(base ? &*base : nullptr);
}

void CurrencyState::feed(CurrencyContext& context) {
    // An error wins over loaded data, and while there is neither the context is left as it is.
    const auto share = [this, &context] {
        if (!error().isEmpty())
            context.setBaseFailed();
        else if (loaded()) {
            context.setCurrencies(m_currencies.value);
            context.setBase(baseCurrency());
        }
    };
    connect(this, &CurrencyState::currenciesChanged, &context, share);
    ensureStarted();
    // The stream may have been running before the connection above, with its delivery already
    // signalled, so the present state is pushed once by hand.
    share();
}

// The callbacks hold both arguments by reference, so the context and the database must outlive
// this stream.
void CurrencyState::feedRates(CurrencyContext& context, AppDatabase& database) {
    const auto openStream = [&database] {
        return databaseStream<std::vector<Currency>>(database.database(),
                                                     database.currenciesDao().watchAllCurrencies());
    };
    m_localCurrencies.follow(openStream, this, viewModels,
                             [this, &context] { context.setLocalCurrencies(m_localCurrencies.value); });
}

void CurrencyState::restart() {
    if (m_started)
        start();
}

void CurrencyState::ensureStarted() {
    if (!m_started)
        start();
}

void CurrencyState::start() {
    m_started = true;
    const auto openStream = [this] {
        const std::shared_ptr<CurrencyRepository> repository = m_repositories.currencyRepository();
        // QCoro runs a task at once up to its first suspension, so m_seeding is already set when
        // this call returns and a later start sees it.
        if (m_autoSeed && !m_seeding)
            spawn(ensureBaseCurrencyExists(this, repository));
        return repository->watchAll();
    };
    m_currencies.follow(openStream, this, viewModels, [this] { emit currenciesChanged(); });
}

QCoro::Task<> CurrencyState::ensureBaseCurrencyExists(QPointer<CurrencyState> self,
                                                      std::shared_ptr<CurrencyRepository> repository) {
    self->m_seeding = true;
    try {
        const std::vector<Currency> currencies = co_await repository->getAll();
        // The state may be destroyed during the read, so self is checked before anything is
        // written.
        if (!self)
            co_return;
        if (std::none_of(currencies.begin(), currencies.end(), [](const Currency& c) { return c.isBase; })) {
            // Named first: GCC 12 destroys a temporary of a co_await expression twice.
            const Currency dollar{generateUuid(),
                                  QStringLiteral("USD"),
                                  QStringLiteral("US Dollar"),
                                  1.0,
                                  QStringLiteral("US$"),
                                  true};
            co_await repository->create(dollar);
        }
    } catch (...) {
        // A failed check is only logged; the flag is cleared below, so the next start can try
        // again.
        AppLogger::debug(QStringLiteral("Error ensuring base currency exists: ") +
                         errorText(std::current_exception()));
    }
    if (self)
        self->m_seeding = false;
}

} // namespace brixo
