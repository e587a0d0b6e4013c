/*
 * Holds the currency dialog's texts from opening to save. startNew() and startEdit() fill the
 * fields first and call open() last, because later edits are compared with the opening texts.
 * check() and write() both go through CurrencyInput::read, so the values checked are the values
 * written.
 */
#include "features/currencies/currency_form.h"

#include "data/converters/uuid.h"
#include "data/records/currency.h"
#include "data/repositories/currency_repository.h"
#include "features/currencies/currency_rules.h"
#include "features/currencies/currency_writes.h"

namespace brixo {

CurrencyForm::CurrencyForm(QObject* parent)
    : EditForm(currencyWriteFailure, parent) {
    startNew();
}

void CurrencyForm::startNew() {
    m_isBase = false;
    m_code.clear();
    m_name.clear();
    m_rateText = QStringLiteral("1.0");
    m_symbol = QStringLiteral("$");
    open({});
}

void CurrencyForm::startEdit(const QVariantMap& currency) {
    m_isBase = currency.value(QStringLiteral("isBase")).toBool();
    m_code = currency.value(QStringLiteral("code")).toString();
    m_name = currency.value(QStringLiteral("name")).toString();
    // A map without a rate opens as 1.0, the same rate a new currency starts with.
    m_rateText = rateFieldText(currency.value(QStringLiteral("exchangeRate"), 1.0).toDouble());
    m_symbol = currency.value(QStringLiteral("symbol")).toString();
    open(currency.value(QStringLiteral("id")).toString());
}

void CurrencyForm::setRateText(const QString& text) {
    // Typing "1.5x" over "1.5" filters back to the stored "1.5"; the signal below is then what
    // takes the x out of the field.
    const QString kept = filterRateText(text);
    setText(m_rateText, kept);
    // The field shows the typed text until it hears back, also when the filter kept the stored one.
    if (kept != text)
        emit valuesChanged();
}

bool CurrencyForm::check() {
    const CurrencyInput input = CurrencyInput::read(m_code, m_name, m_rateText, m_symbol);
    const QString refusal = currencyInputError(input, m_isBase);
    return refusal.isEmpty() || refuse(refusal);
}

QCoro::Task<> CurrencyForm::write() {
    // The record is complete before the first co_await, so typing during the save does not change
    // what is stored.
    const CurrencyInput input = CurrencyInput::read(m_code, m_name, m_rateText, m_symbol);
    const bool editing = this->editing();
    // A base currency is saved with the rate 1.0 whatever the field says, which is why check() can
    // leave its rate unchecked.
    const Currency currency{editing ? id() : generateUuid(), input.code,   input.name,
                            m_isBase ? 1.0 : input.rate,     input.symbol, m_isBase};
    const std::shared_ptr<CurrencyRepository> repository = m_repositories->currencyRepository();
    if (editing)
        requireSuccess(co_await repository->update(currency));
    else
        requireSuccess(co_await repository->create(currency));
}

} // namespace brixo
