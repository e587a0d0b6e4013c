/*
 * Mirrors the currencies of a CurrencyState as list rows and sends the cards' writes to the
 * repository. setCurrencies() ties the state's signal to follow(), which copies the whole list
 * inside a model reset and then derives the loading and error status. The writes do not touch the
 * rows: those change only when follow() runs again. Both writes are coroutines handed to the base
 * class together with currencyWriteFailure, which words a failure.
 */
#include "features/currencies/currencies_list_model.h"

#include "core/l10n/l10n.h"
#include "data/records/currency.h"
#include "data/repositories/currency_repository.h"
#include "features/currencies/currency_rules.h"
#include "features/currencies/currency_writes.h"

#include <algorithm>

namespace brixo {
namespace {

// The repository is had inside the task, so a mode without a usable one fails like the write.
QCoro::Task<> switchBase(RepositoryProviders* repositories, QString id) {
    const std::shared_ptr<CurrencyRepository> repository = repositories->currencyRepository();
    const std::vector<Currency> stored = co_await repository->getAll();
    // Each update is awaited before the next, so the order baseSwitchWrites() chose is the order
    // of the writes. An id that is not stored gives no writes at all.
    for (const Currency& write : baseSwitchWrites(stored, id))
        requireSuccess(co_await repository->update(write));
}

// The id is taken by value because the coroutine can outlive the string its caller holds.
QCoro::Task<> deleteCurrencyById(RepositoryProviders* repositories, QString id) {
    const std::shared_ptr<CurrencyRepository> repository = repositories->currencyRepository();
    requireSuccess(co_await repository->deleteById(id));
}

} // namespace

CurrenciesListModel::CurrenciesListModel(QObject* parent)
    : LiveListModel(parent) {}

int CurrenciesListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_currencies.size());
}

QVariant CurrenciesListModel::data(const QModelIndex& index, int role) const {
    // Turns away an invalid or out-of-range index before at(), which asserts on a bad row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CurrencyViewModel& currency = m_currencies.at(index.row());
    switch (role) {
    case IdRole:
        return currency.id;
    case CodeRole:
        return currency.code;
    case NameRole:
        return currency.name;
    // The name Euro with the code EUR gives "Euro (EUR)".
    case TitleRole:
    case Qt::DisplayRole:
        return currency.name + QStringLiteral(" (") + currency.code + QLatin1Char(')');
    case SubtitleRole:
        return currency.isBase ? currentL10n().sMonedaBaseDeReferencia()
                               : currencyConversionText(currency, baseCode());
    case IsBaseRole:
        return currency.isBase;
    default:
        return {};
    }
}

QHash<int, QByteArray> CurrenciesListModel::roleNames() const {
    return {{IdRole, "currencyId"}, {CodeRole, "code"},         {NameRole, "name"},
            {TitleRole, "title"},   {SubtitleRole, "subtitle"}, {IsBaseRole, "isBase"}};
}

void CurrenciesListModel::setCurrencies(CurrencyState* state) {
    if (m_state == state)
        return;
    // Without this the old state would go on calling follow() alongside the new one.
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state)
        connect(m_state, &CurrencyState::currenciesChanged, this, &CurrenciesListModel::follow);
    emit currenciesChanged();
    // The new state may already hold a list and have nothing more to signal, so the rows are
    // filled at once.
    follow();
}

void CurrenciesListModel::follow() {
    beginResetModel();
    // The first read starts the stream.
    m_currencies = m_state ? m_state->currencies() : QList<CurrencyViewModel>();
    endResetModel();
    // Read after currencies(), so that the status belongs to the stream that call may just have
    // started.
    const QString error = m_state ? m_state->error() : QString();
    // Loading means there is a state that has neither loaded nor failed; with no state the list is
    // empty and not loading.
    setStatus(m_state && !m_state->loaded() && error.isEmpty(), error);
}

// This can be 2 for a moment: a base switch marks the new base before it unsets the old one, and
// the list may be read in between.
int CurrenciesListModel::baseCount() const {
    return static_cast<int>(std::count_if(m_currencies.begin(), m_currencies.end(),
                                          [](const CurrencyViewModel& currency) { return currency.isBase; }));
}

QString CurrenciesListModel::countText() const {
    return currentL10n().sArg0Monedas(count());
}

QString CurrenciesListModel::baseCountText() const {
    return currentL10n().sBasecountBase(baseCount());
}

QString CurrenciesListModel::baseCode() const {
    const int reference = referenceCurrencyIndex(m_currencies);
    return reference < 0 ? QString() : m_currencies.at(reference).code;
}

QVariantMap CurrenciesListModel::currencyAt(int row) const {
    // A row that is gone by the time a dialog asks for it gives an empty map.
    if (row < 0 || row >= count())
        return {};
    const CurrencyViewModel& currency = m_currencies.at(row);
    return {
        {QStringLiteral("id"), currency.id},         {QStringLiteral("code"), currency.code},
        {QStringLiteral("name"), currency.name},     {QStringLiteral("exchangeRate"), currency.exchangeRate},
        {QStringLiteral("symbol"), currency.symbol}, {QStringLiteral("isBase"), currency.isBase}};
}

void CurrenciesListModel::setAsBase(const QString& id) {
    // The QPointer is null until the provider is set and again once that object is destroyed; the
    // request is then dropped.
    if (m_repositories)
        spawnWrite(switchBase(m_repositories, id), currencyWriteFailure);
}

void CurrenciesListModel::deleteCurrency(const QString& id) {
    if (m_repositories)
        spawnDeletion(deleteCurrencyById(m_repositories, id), currencyWriteFailure);
}

} // namespace brixo
