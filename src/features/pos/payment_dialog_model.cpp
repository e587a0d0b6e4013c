/*
 * Joins the currency and payment method sources into one form and works out its figures on demand.
 * Setters, deliveries and choices store a value and emit changed; the getters then build a fresh
 * PaymentInput and recalculate, so no figure is cached. The two lists may arrive in either order:
 * pickDefaults fills missing choices after each, and state() holds the form back until both are
 * in. A successful confirm() sets m_processing, which stays set for the life of the model.
 */
#include "features/pos/payment_dialog_model.h"

#include "core/formatting/currency_formatter.h"
#include "data/providers/currency_state.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/payment_method_repository.h"

#include <algorithm>

namespace brixo {
namespace {

// An absent value becomes an invalid variant, which optionalText in the payment flow reads back as
// none.
QVariant optionalValue(const std::optional<QString>& value) {
    return value ? QVariant(*value) : QVariant();
}

} // namespace

PaymentDialogModel::PaymentDialogModel(QObject* parent)
    : QObject(parent) {}

void PaymentDialogModel::setTotal(double total) {
    if (total == m_total)
        return;
    m_total = total;
    emit changed();
}

void PaymentDialogModel::setCurrencySource(CurrencyState* source) {
    if (source == m_currencySource)
        return;
    // followCurrencies reads through m_currencySource, so an old source left connected could call
    // it after the pointer has become null.
    if (m_currencySource)
        disconnect(m_currencySource, nullptr, this, nullptr);
    m_currencySource = source;
    if (source) {
        // Connecting before the first read catches a change emitted while that read starts the
        // stream. A source that is already loaded fills the form at once.
        connect(source, &CurrencyState::currenciesChanged, this, &PaymentDialogModel::followCurrencies);
        followCurrencies();
    }
    emit sourcesChanged();
}

void PaymentDialogModel::setRepositories(RepositoryProviders* repositories) {
    if (repositories == m_repositories)
        return;
    m_repositories = repositories;
    if (repositories)
        followMethods();
    emit sourcesChanged();
}

void PaymentDialogModel::followCurrencies() {
    // Reading the list starts the stream.
    const QList<CurrencyViewModel> currencies = m_currencySource->currencies();
    // An error wins over a loaded list. With neither, nothing is stored, and a first load stays at
    // Loading until a later currenciesChanged.
    if (!m_currencySource->error().isEmpty())
        setFailure(m_currencySource->error());
    else if (m_currencySource->loaded())
        setCurrencies(currencies);
}

void PaymentDialogModel::followMethods() {
    // Always the PC's own table, in every mode.
    const auto openStream = [this] { return m_repositories->paymentMethodRepository()->watchActive(); };
    m_methodStream.follow(openStream, this, asDelivered, [this] {
        if (!m_methodStream.error.isEmpty())
            setFailure(m_methodStream.error);
        else
            setMethods(m_methodStream.value);
    });
}

void PaymentDialogModel::setCurrencies(QList<CurrencyViewModel> currencies) {
    m_currencies = std::move(currencies);
    m_currenciesLoaded = true;
    // The chosen currency is a copy, so it must be refreshed from each new list, or a changed rate
    // would not reach the figures. If its id is gone, the copy and its rate stay in use and
    // currencyIndex() gives -1.
    if (m_currency) {
        const auto same = std::find_if(m_currencies.begin(), m_currencies.end(),
                                       [this](const CurrencyViewModel& c) { return c.id == m_currency->id; });
        if (same != m_currencies.end())
            m_currency = *same;
    }
    pickDefaults();
    emit changed();
}

void PaymentDialogModel::setMethods(std::vector<PaymentMethodModel> methods) {
    m_methods = std::move(methods);
    m_methodsLoaded = true;
    pickDefaults();
    emit changed();
}

void PaymentDialogModel::setFailure(const QString& error) {
    m_error = error;
    emit changed();
}

// Fills only choices that are still empty, so a later delivery does not replace what the cashier
// picked. It does not emit chosenByHand, because a default is not an unsaved change.
void PaymentDialogModel::pickDefaults() {
    if (!m_currency && !m_currencies.isEmpty()) {
        const auto base = std::find_if(m_currencies.begin(), m_currencies.end(),
                                       [](const CurrencyViewModel& c) { return c.isBase; });
        m_currency = base != m_currencies.end() ? *base : m_currencies.front();
    }
    // The method is kept by id, not as a copy. If a later list lacks that id, selectedMethod() is
    // null and confirming stays disabled until a listed method is chosen.
    if (!m_methodId && !m_methods.empty())
        m_methodId = m_methods.front().id;
}

PaymentDialogModel::State PaymentDialogModel::state() const {
    // Checked first, so a failure hides lists that did load. Deliveries do not empty m_error, so a
    // later good list does not bring the form back.
    if (!m_error.isEmpty())
        return Failed;
    // The flags, not the list sizes, decide: an empty list counts as loaded. Without currencies
    // the rate is 1 and the form still opens.
    if (!m_currenciesLoaded || !m_methodsLoaded)
        return Loading;
    // The conversions divide by the rate, so 0 or below blocks the form until a currency with a
    // positive rate is chosen.
    if (rate() <= 0)
        return InvalidRate;
    return Form;
}

std::optional<CurrencyViewModel> PaymentDialogModel::baseCurrency() const {
    const auto base = std::find_if(m_currencies.begin(), m_currencies.end(),
                                   [](const CurrencyViewModel& c) { return c.isBase; });
    if (base == m_currencies.end())
        return std::nullopt;
    return *base;
}

QString PaymentDialogModel::baseCode() const {
    const std::optional<CurrencyViewModel> base = baseCurrency();
    // The qualified name is needed because the member of the same name hides the free function.
    // The pointer refers to the local copy and is valid only until this method returns.
    return brixo::baseCode(base ? &*base : nullptr);
}

QVariantList PaymentDialogModel::methods() const {
    QVariantList entries;
    for (const PaymentMethodModel& method : m_methods)
        entries.append(QVariantMap{{QStringLiteral("id"), method.id},
                                   {QStringLiteral("label"), method.label},
                                   {QStringLiteral("iconCode"), method.iconCode},
                                   {QStringLiteral("colorValue"), method.colorValue},
                                   {QStringLiteral("requiresEvidence"), method.requiresEvidence}});
    return entries;
}

QVariantList PaymentDialogModel::currencyEntries() const {
    QVariantList entries;
    for (const CurrencyViewModel& currency : m_currencies)
        entries.append(
            QVariantMap{{QStringLiteral("id"), currency.id},
                        {QStringLiteral("label"), currency.name + QStringLiteral(" (") + currency.code +
                                                      QStringLiteral(") - ") + currency.symbol}});
    return entries;
}

int PaymentDialogModel::methodIndex() const {
    // An empty m_methodId equals no id, so having no choice also ends in -1.
    const auto found = std::find_if(m_methods.begin(), m_methods.end(),
                                    [this](const PaymentMethodModel& m) { return m.id == m_methodId; });
    return found == m_methods.end() ? -1 : int(found - m_methods.begin());
}

int PaymentDialogModel::currencyIndex() const {
    if (!m_currency)
        return -1;
    const auto found = std::find_if(m_currencies.begin(), m_currencies.end(),
                                    [this](const CurrencyViewModel& c) { return c.id == m_currency->id; });
    return found == m_currencies.end() ? -1 : int(found - m_currencies.begin());
}

void PaymentDialogModel::chooseMethod(int index) {
    // A control that writes back the current index, or -1, must not count as a choice by hand.
    if (index < 0 || index >= int(m_methods.size()) || index == methodIndex())
        return;
    m_methodId = m_methods.at(std::size_t(index)).id;
    emit changed();
    emit chosenByHand();
}

void PaymentDialogModel::chooseCurrency(int index) {
    if (index < 0 || index >= m_currencies.size() || index == currencyIndex())
        return;
    m_currency = m_currencies.at(index);
    emit changed();
    emit chosenByHand();
}

const PaymentMethodModel* PaymentDialogModel::selectedMethod() const {
    const int index = methodIndex();
    // The pointer leads into m_methods and dangles once setMethods replaces the list, so use it at
    // once and do not store it.
    return index < 0 ? nullptr : &m_methods.at(std::size_t(index));
}

bool PaymentDialogModel::requiresEvidence() const {
    const PaymentMethodModel* method = selectedMethod();
    return method && method->requiresEvidence;
}

void PaymentDialogModel::setAmountText(const QString& text) {
    m_amountText = filterPaymentAmount(text);
    emit amountTextChanged();
    emit changed();
}

void PaymentDialogModel::setEvidenceText(const QString& text) {
    if (text == m_evidenceText)
        return;
    m_evidenceText = text;
    emit changed();
}

PaymentInput PaymentDialogModel::input() const {
    // Filled by position in the field order of PaymentInput. Swapping the two doubles or the two
    // flags would still compile.
    return {m_total, rate(), isBase(), requiresEvidence(), m_amountText, m_evidenceText};
}

QString PaymentDialogModel::currencyCode() const {
    return m_currency ? m_currency->code : QString();
}

QString PaymentDialogModel::currencySymbol() const {
    return m_currency ? m_currency->symbol : QString();
}

QString PaymentDialogModel::totalInCurrencyText() const {
    return CurrencyFormatter::formatPrice(totalInCurrency(m_total, rate(), isBase()));
}

QString PaymentDialogModel::exactAmountLabel() const {
    return m_currency ? m_currency->symbol + u' ' + totalInCurrencyText() : totalInCurrencyText();
}

bool PaymentDialogModel::hasOtherCurrencies() const {
    const QString base = baseCode();
    return std::any_of(m_currencies.begin(), m_currencies.end(),
                       [&base](const CurrencyViewModel& c) { return c.code != base; });
}

// The amount is in base units, so it is divided by each rate: 73 at a rate of 36.5 is 2.
QStringList PaymentDialogModel::equivalents(double amount) const {
    const QString base = baseCode();
    QStringList entries;
    // A rate of 0 or below has no equivalent to show.
    for (const CurrencyViewModel& currency : m_currencies)
        if (currency.code != base && currency.exchangeRate > 0)
            entries.append(currency.code + QStringLiteral(": ") +
                           CurrencyFormatter::formatPrice(amount / currency.exchangeRate));
    return entries;
}

QStringList PaymentDialogModel::totalEquivalents() const {
    return equivalents(m_total);
}

QStringList PaymentDialogModel::changeEquivalents() const {
    return equivalents(change());
}

bool PaymentDialogModel::confirmEnabled() const {
    // Form does not imply a method, since an empty method list also counts as loaded. The
    // selectedMethod() test is also what lets confirm() dereference m_methodId.
    return state() == Form && selectedMethod() && canConfirm() && !m_processing;
}

void PaymentDialogModel::writeExactAmount() {
    // The text goes through the same filter as typing, so it must have no grouping: "1,234.50"
    // would be cut to "1".
    setAmountText(fixedDecimalText(totalInCurrency(m_total, rate(), isBase()), 2));
}

bool PaymentDialogModel::confirm() {
    if (!confirmEnabled())
        return false;
    // Set before any signal goes out, so a slot that calls confirm() again gets false and cannot
    // send a second payment.
    m_processing = true;
    emit changed();
    const PaymentConfirmation payment =
        confirmPayment(input(), *m_methodId, m_currency ? std::optional(m_currency->id) : std::nullopt);
    // The keys must match those read by PosPaymentFlow::paymentFrom, where an unknown key raises
    // no error and the field falls back to its default.
    emit confirmed({{QStringLiteral("method"), payment.method},
                    {QStringLiteral("amountPaid"), payment.amountPaid},
                    {QStringLiteral("change"), payment.change},
                    {QStringLiteral("evidence"), optionalValue(payment.evidence)},
                    {QStringLiteral("currencyId"), optionalValue(payment.currencyId)},
                    {QStringLiteral("exchangeRate"), payment.exchangeRate}});
    return true;
}

} // namespace brixo
