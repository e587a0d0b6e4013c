#include "features/taxes/tax_form.h"

#include "core/services/task_spawner.h"
#include "data/converters/uuid.h"
#include "data/records/tax.h"
#include "data/repositories/tax_repository.h"
#include "features/taxes/tax_rules.h"
#include "features/taxes/taxes_list_model.h"
#include "network/commands/command_gateway.h"

namespace brixo {
namespace {

std::optional<QDateTime> optionalDate(const QDateTime& date) {
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace

TaxForm::TaxForm(QObject* parent)
    : QObject(parent) {
    startNew();
}

void TaxForm::startNew() {
    startEdit({});
}

void TaxForm::startEdit(const QVariantMap& tax) {
    m_id = tax.value(QStringLiteral("id")).toString();
    m_createdAt = tax.value(QStringLiteral("createdAt")).toDateTime();
    m_name = tax.value(QStringLiteral("name")).toString();
    m_rateText = taxRateFieldText(tax.value(QStringLiteral("rate"), 0.0).toDouble());
    m_note = tax.value(QStringLiteral("note")).toString();
    m_startDate = tax.value(QStringLiteral("startDate")).toDateTime();
    m_endDate = tax.value(QStringLiteral("endDate")).toDateTime();
    m_iconCode = tax.value(QStringLiteral("iconCode"), defaultTaxIconCode).toLongLong();
    const bool hasColor = tax.value(QStringLiteral("hasColor"), false).toBool();
    m_colorValue = hasColor ? tax.value(QStringLiteral("colorValue")).toLongLong() : defaultTaxColor;
    m_active = tax.value(QStringLiteral("isActive"), true).toBool();
    m_openedName = m_name;
    m_openedRateText = m_rateText;
    m_openedNote = m_note;
    m_marked = false;
    emit opened();
    emit valuesChanged();
}

void TaxForm::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    emit valuesChanged();
}

void TaxForm::setRateText(const QString& text) {
    m_rateText = filterTaxRateText(text);
    // Emitted even when unchanged, so that a field that showed a refused text is set back.
    emit valuesChanged();
}

void TaxForm::setNote(const QString& note) {
    if (m_note == note)
        return;
    m_note = note;
    emit valuesChanged();
}

QString TaxForm::startText() const {
    return m_startDate.isValid() ? taxDateText(m_startDate) : QString();
}

QString TaxForm::endText() const {
    return m_endDate.isValid() ? taxDateText(m_endDate) : QString();
}

void TaxForm::pickStart(const QDateTime& moment) {
    m_startDate = storedTaxDay(moment.toLocalTime().date());
    mark();
}

void TaxForm::pickEnd(const QDateTime& moment) {
    m_endDate = storedTaxDay(moment.toLocalTime().date());
    mark();
}

void TaxForm::setIconCode(qint64 iconCode) {
    m_iconCode = iconCode;
    mark();
}

void TaxForm::setColorValue(qint64 colorValue) {
    m_colorValue = colorValue;
    mark();
}

void TaxForm::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    mark();
}

void TaxForm::mark() {
    m_marked = true;
    emit valuesChanged();
}

bool TaxForm::dirty() const {
    return m_marked || m_name != m_openedName || m_rateText != m_openedRateText || m_note != m_openedNote;
}

void TaxForm::submit() {
    if (m_busy || !m_repositories)
        return;
    TaxInput input = checkTaxInput(m_name, m_rateText);
    if (!input.error.isEmpty()) {
        emit failed(input.error);
        return;
    }
    spawn(save(std::move(input)));
}

QCoro::Task<> TaxForm::save(TaxInput input) {
    QPointer<TaxForm> self(this);
    setBusy(true);
    const bool creating = !editing();
    Tax tax{};
    tax.id = creating ? generateUuid() : m_id;
    tax.name = input.name;
    tax.rate = input.rate;
    tax.isActive = m_active;
    tax.startDate = optionalDate(m_startDate);
    tax.endDate = optionalDate(m_endDate);
    tax.note = storedTaxNote(m_note);
    tax.iconCode = m_iconCode;
    tax.colorValue = m_colorValue;
    tax.createdAt = creating ? QDateTime::currentDateTime() : m_createdAt;
    QString failure;
    try {
        const auto repository = m_repositories->taxRepository();
        auto write = creating ? repository->create(tax) : repository->update(tax);
        co_await orThrow(std::move(write));
    } catch (...) {
        failure = taxWriteFailure(std::current_exception());
    }
    if (!self)
        co_return;
    setBusy(false);
    if (!failure.isEmpty()) {
        emit failed(failure);
        co_return;
    }
    // The saved values are the new starting point: closing asks nothing.
    m_openedName = m_name;
    m_openedRateText = m_rateText;
    m_openedNote = m_note;
    m_marked = false;
    emit valuesChanged();
    emit saved();
}

void TaxForm::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace brixo
