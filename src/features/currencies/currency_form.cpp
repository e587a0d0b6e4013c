#include "features/currencies/currency_form.h"

#include "core/services/task_spawner.h"
#include "data/converters/uuid.h"
#include "data/records/currency.h"
#include "data/repositories/currency_repository.h"
#include "features/currencies/currency_rules.h"
#include "features/currencies/currency_writes.h"

namespace brixo {

CurrencyForm::CurrencyForm(QObject* parent)
    : QObject(parent) {
    startNew();
}

void CurrencyForm::startNew() {
    m_id.clear();
    m_isBase = false;
    m_values = {QString(), QString(), QStringLiteral("1.0"), QStringLiteral("$")};
    m_opened = m_values;
    emit opened();
    emit valuesChanged();
}

void CurrencyForm::startEdit(const QVariantMap& currency) {
    m_id = currency.value(QStringLiteral("id")).toString();
    m_isBase = currency.value(QStringLiteral("isBase")).toBool();
    m_values = {currency.value(QStringLiteral("code")).toString(),
                currency.value(QStringLiteral("name")).toString(),
                rateFieldText(currency.value(QStringLiteral("exchangeRate"), 1.0).toDouble()),
                currency.value(QStringLiteral("symbol")).toString()};
    m_opened = m_values;
    emit opened();
    emit valuesChanged();
}

void CurrencyForm::setCode(const QString& code) {
    setText(&Texts::code, code);
}

void CurrencyForm::setName(const QString& name) {
    setText(&Texts::name, name);
}

void CurrencyForm::setRateText(const QString& text) {
    const QString kept = filterRateText(text);
    setText(&Texts::rateText, kept);
    // The field shows the typed text until it hears back, also when the filter kept the stored one.
    if (kept != text)
        emit valuesChanged();
}

void CurrencyForm::setSymbol(const QString& symbol) {
    setText(&Texts::symbol, symbol);
}

void CurrencyForm::setText(QString Texts::*field, const QString& value) {
    if (m_values.*field == value)
        return;
    m_values.*field = value;
    emit valuesChanged();
}

void CurrencyForm::submit() {
    if (m_busy || !m_repositories)
        return;
    const CurrencyInput input =
        CurrencyInput::read(m_values.code, m_values.name, m_values.rateText, m_values.symbol);
    if (const QString refusal = currencyInputError(input, m_isBase); !refusal.isEmpty()) {
        emit failed(refusal);
        return;
    }
    spawn(save());
}

QCoro::Task<> CurrencyForm::save() {
    QPointer<CurrencyForm> self(this);
    setBusy(true);
    const CurrencyInput input =
        CurrencyInput::read(m_values.code, m_values.name, m_values.rateText, m_values.symbol);
    const bool editing = this->editing();
    const Currency currency{editing ? m_id : generateUuid(), input.code,   input.name,
                            m_isBase ? 1.0 : input.rate,     input.symbol, m_isBase};
    QString failure;
    try {
        const std::shared_ptr<CurrencyRepository> repository = m_repositories->currencyRepository();
        if (editing)
            requireSuccess(co_await repository->update(currency));
        else
            requireSuccess(co_await repository->create(currency));
    } catch (...) {
        failure = currencyWriteFailure(std::current_exception());
    }
    if (!self)
        co_return;
    setBusy(false);
    if (!failure.isEmpty()) {
        emit failed(failure);
        co_return;
    }
    m_opened = m_values;
    emit valuesChanged();
    emit saved();
}

void CurrencyForm::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace brixo
