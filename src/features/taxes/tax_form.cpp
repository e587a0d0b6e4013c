/*
 * Holds the editable values of a tax and turns them into a Tax record for the repository. startNew
 * and startEdit load the fields from a map, the setters and pickers change them, check refuses bad
 * input with a message, and write creates or updates the record. Both check and write go through
 * checkTaxInput, so the rules tested are the ones that shape the stored name and rate.
 */
#include "features/taxes/tax_form.h"

#include "core/notifications/friendly_error_message.h"
#include "data/converters/uuid.h"
#include "data/records/tax.h"
#include "data/repositories/tax_repository.h"
#include "features/taxes/tax_rules.h"
#include "network/commands/command_gateway.h"

namespace brixo {
namespace {

// A date never picked reaches the record as no value, not as an invalid QDateTime.
std::optional<QDateTime> optionalDate(const QDateTime& date) {
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace

TaxForm::TaxForm(QObject* parent)
    : EditForm(friendlyWriteFailure, parent) {
    startNew();
}

void TaxForm::startNew() {
    // An empty map makes startEdit fall back to its defaults: rate "0.00", active, default icon
    // and colour, no dates.
    startEdit({});
}

void TaxForm::startEdit(const QVariantMap& tax) {
    m_createdAt = tax.value(QStringLiteral("createdAt")).toDateTime();
    m_name = tax.value(QStringLiteral("name")).toString();
    m_rateText = taxRateFieldText(tax.value(QStringLiteral("rate"), 0.0).toDouble());
    m_note = tax.value(QStringLiteral("note")).toString();
    m_startDate = tax.value(QStringLiteral("startDate")).toDateTime();
    m_endDate = tax.value(QStringLiteral("endDate")).toDateTime();
    m_iconCode = tax.value(QStringLiteral("iconCode"), defaultTaxIconCode).toLongLong();
    const bool hasColor = tax.value(QStringLiteral("hasColor"), false).toBool();
    // A tax without a colour opens with the default one, and write stores whatever m_colorValue
    // holds.
    m_colorValue = hasColor ? tax.value(QStringLiteral("colorValue")).toLongLong() : defaultTaxColor;
    m_active = tax.value(QStringLiteral("isActive"), true).toBool();
    open(tax.value(QStringLiteral("id")).toString());
}

void TaxForm::setRateText(const QString& text) {
    m_rateText = filterTaxRateText(text);
    // Emitted even when unchanged, so that a field that showed a refused text is set back.
    emit valuesChanged();
}

QString TaxForm::startText() const {
    return m_startDate.isValid() ? taxDateText(m_startDate) : QString();
}

QString TaxForm::endText() const {
    return m_endDate.isValid() ? taxDateText(m_endDate) : QString();
}

void TaxForm::pickStart(const QDateTime& moment) {
    // The moment is moved to local time before its day is taken: 23:30 local on 5 March becomes 5
    // March 00:00.
    touch(m_startDate, storedTaxDay(moment.toLocalTime().date()));
}

void TaxForm::pickEnd(const QDateTime& moment) {
    touch(m_endDate, storedTaxDay(moment.toLocalTime().date()));
}

bool TaxForm::check() {
    const TaxInput input = checkTaxInput(m_name, m_rateText);
    // refuse runs only when there is a message, and its result becomes the answer of check.
    return input.error.isEmpty() || refuse(input.error);
}

QCoro::Task<> TaxForm::write() {
    const TaxInput input = checkTaxInput(m_name, m_rateText);
    const bool creating = !editing();
    Tax tax{};
    // An edited tax keeps the id and creation time it was opened with, so the map given to
    // startEdit must carry both.
    tax.id = creating ? generateUuid() : id();
    tax.name = input.name;
    tax.rate = input.rate;
    tax.isActive = m_active;
    tax.startDate = optionalDate(m_startDate);
    tax.endDate = optionalDate(m_endDate);
    tax.note = storedTaxNote(m_note);
    tax.iconCode = m_iconCode;
    tax.colorValue = m_colorValue;
    tax.createdAt = creating ? QDateTime::currentDateTime() : m_createdAt;
    const auto repository = m_repositories->taxRepository();
    auto stored = creating ? repository->create(tax) : repository->update(tax);
    co_await orThrow(std::move(stored));
}

} // namespace brixo
