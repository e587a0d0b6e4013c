/*
 * Checks the fields of a customer, builds the record from them and saves it. startNew() and
 * startEdit() set m_edited and m_fields together, clear the old errors and call open() last;
 * m_edited later decides between a new record and a changed copy. check() fills the three error
 * texts, and write() builds the record and hands it to saveRecord(). The check and the build both
 * read the discount through discountNumber(), so they agree on its value.
 */
#include "features/customers/customer_form.h"

#include "core/components/detail_rows.h"
#include "core/components/live_list_model.h"
#include "core/forms/brixo_validators.h"
#include "core/l10n/l10n.h"
#include "core/l10n/l10n_format.h"
#include "data/converters/uuid.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/repository_writes.h"
#include "features/customers/customers_list_model.h"

#include <QLocale>
#include <QRegularExpression>

namespace brixo {

namespace {

// The field's text as a number: digits with at most one point, "5." and ".5" included; none otherwise.
std::optional<double> discountNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral(R"(^[0-9]*\.?[0-9]*$)"));
    // The pattern also matches an empty text and a lone point, which hold no digit, so both are
    // turned away by name.
    if (!number.match(text).hasMatch() || text.isEmpty() || text == QStringLiteral("."))
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The record holds the discount type as a name, which startEdit() reads back with
// discountTypeFromString().
std::optional<QString> typeName(const std::optional<DiscountType>& type) {
    return type ? std::optional(toName(*type)) : std::nullopt;
}

} // namespace

QString filterDiscountInput(const QString& edited) {
    static const QRegularExpression allowed(QStringLiteral(R"(^[0-9]*\.?[0-9]*$)"));
    // One wrong character empties the whole text instead of cutting it: "12a" gives "", while
    // "12." stays because it may be a number still being typed.
    return allowed.match(edited).hasMatch() ? edited : QString();
}

std::optional<QString> discountValueError(const std::optional<DiscountType>& type, const QString& value) {
    // Without a type the value is not looked at, so text left in the field cannot block a save.
    if (!type)
        return std::nullopt;
    const std::optional<double> number = discountNumber(value);
    if (!number || *number <= 0)
        return currentL10n().sIngreseUnValorValido();
    // Exactly 100 passes, and a fixed amount has no upper limit.
    if (*type == DiscountType::percentage && *number > 100)
        return currentL10n().sElPorcentajeNoPuedeSuperar100();
    return std::nullopt;
}

QString discountValueText(double value) {
    if (!(value > 0))
        return {};
    const QString oneDecimal = QString::number(value, 'f', 1);
    // One decimal is used only when it loses nothing: 10 gives "10.0", but 12.34 would become
    // "12.3", which reads back as another number, so formatReal() writes it.
    return oneDecimal.toDouble() == value ? oneDecimal : formatReal(value);
}

Customer buildCustomer(const CustomerFields& fields, const std::optional<Customer>& edited,
                       const QDateTime& now, const QString& newId) {
    // Text that is not a number counts as 0. The number is stored whether or not a type is chosen.
    const double value = discountNumber(fields.discountValue).value_or(0);
    // An edit passes updatedAt and leaves newId unused; the new customer below takes newId and
    // createdAt instead.
    if (edited)
        return edited->copyWith({.name = fields.name.trimmed(),
                                 .phone = presentText(fields.phone),
                                 .email = presentText(fields.email),
                                 .address = presentText(fields.address),
                                 .notes = presentText(fields.notes),
                                 .defaultDiscountType = typeName(fields.discountType),
                                 .defaultDiscountValue = value,
                                 .updatedAt = std::optional(now)});
    Customer customer{};
    customer.id = newId;
    customer.name = fields.name.trimmed();
    customer.phone = presentText(fields.phone);
    customer.email = presentText(fields.email);
    customer.address = presentText(fields.address);
    customer.notes = presentText(fields.notes);
    customer.defaultDiscountType = typeName(fields.discountType);
    customer.defaultDiscountValue = value;
    customer.createdAt = now;
    return customer;
}

CustomerForm::CustomerForm(QObject* parent)
    : EditForm(writeFailureText, parent) {
    startNew();
}

int CustomerForm::discountTypeIndex() const {
    // Index 0 is no discount, so the enum is shifted up by one. setDiscountTypeIndex() names the
    // types for 1 and 2, so both directions and the order of discountTypeLabels() must change
    // together.
    return m_fields.discountType ? int(*m_fields.discountType) + 1 : 0;
}

void CustomerForm::setDiscountTypeIndex(int index) {
    // Any index other than 1 or 2, -1 included, means no discount.
    const std::optional<DiscountType> type =
        index == 1 ? std::optional(DiscountType::percentage)
                   : (index == 2 ? std::optional(DiscountType::fixed) : std::nullopt);
    touch(m_fields.discountType, type);
}

QString CustomerForm::discountValueLabel() const {
    if (!m_fields.discountType)
        return {};
    return *m_fields.discountType == DiscountType::percentage ? QStringLiteral("Porcentaje (%)")
                                                              : QStringLiteral("Monto fijo");
}

QStringList CustomerForm::discountTypeLabels() {
    const AppLocalizations& texts = currentL10n();
    return {texts.sSinDescuento(), texts.sPorcentaje(), texts.sMontoFijo()};
}

void CustomerForm::startNew() {
    m_edited.reset();
    m_fields = {};
    clearErrors();
    open({});
}

void CustomerForm::startEdit(const QVariantMap& customer) {
    // The whole record is kept, not just the fields shown, because buildCustomer() makes the saved
    // one as a changed copy of it.
    m_edited = customerFromMap(customer);
    m_fields = {m_edited->name,
                m_edited->phone.value_or(QString()),
                m_edited->email.value_or(QString()),
                m_edited->address.value_or(QString()),
                m_edited->notes.value_or(QString()),
                discountTypeFromString(m_edited->defaultDiscountType),
                discountValueText(m_edited->defaultDiscountValue)};
    // Errors of an earlier opening would otherwise still stand beside the new values.
    clearErrors();
    open(m_edited->id);
}

QStringList CustomerForm::texts() const {
    // The discount type is not a text, so it is missing here; its setter goes through touch()
    // instead.
    return {m_fields.name,    m_fields.phone, m_fields.email,
            m_fields.address, m_fields.notes, m_fields.discountValue};
}

void CustomerForm::clearErrors() {
    m_nameError.clear();
    m_emailError.clear();
    m_discountError.clear();
}

bool CustomerForm::check() {
    const AppLocalizations& texts = currentL10n();
    // All three checks run before the result is formed, so one attempt shows every error. A field
    // that passes gets an empty text, which removes its earlier error.
    m_nameError = textValidators::required(m_fields.name, texts.sElNombreEsObligatorio()).value_or(QString());
    m_emailError = textValidators::email(texts, m_fields.email).value_or(QString());
    m_discountError = discountValueError(m_fields.discountType, m_fields.discountValue).value_or(QString());
    // Emitted on success too, since errors of an earlier attempt may just have been emptied.
    emit valuesChanged();
    return m_nameError.isEmpty() && m_emailError.isEmpty() && m_discountError.isEmpty();
}

QCoro::Task<> CustomerForm::write() {
    // The record is built before the co_await, so later typing does not reach this save. An id is
    // generated for edits as well, where buildCustomer() ignores it.
    const Customer customer = buildCustomer(m_fields, m_edited, QDateTime::currentDateTime(), generateUuid());
    co_await saveRecord<Customer>(m_repositories->customerRepository(), customer, m_edited.has_value());
}

} // namespace brixo
