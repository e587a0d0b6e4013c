/*
 * Holds a supplier's fields while they are edited, checks them and saves the record. startNew()
 * and startEdit() set m_edited and m_fields together, check() judges the fields, and write() turns
 * them into a Supplier. Whether m_edited holds a value decides how the record is built and is
 * passed on to the save.
 */
#include "features/suppliers/supplier_form.h"

#include "core/components/detail_rows.h"
#include "core/components/live_list_model.h"
#include "core/l10n/l10n.h"
#include "data/converters/uuid.h"
#include "data/repositories/repository_writes.h"
#include "data/repositories/supplier_repository.h"
#include "features/suppliers/suppliers_list_model.h"

#include <QRegularExpression>

namespace brixo {

bool supplierEmailValid(const QString& email) {
    // \w stays ASCII: no Unicode properties.
    static const QRegularExpression pattern(QStringLiteral(R"(^[\w\.-]+@[\w\.-]+\.\w+$)"));
    return email.isEmpty() || pattern.match(email).hasMatch();
}

std::optional<QString> supplierFieldsRefusal(const SupplierFields& fields) {
    // The name comes first, so with both fields wrong the user is told about the name. A name of
    // blanks only counts as empty.
    if (fields.name.trimmed().isEmpty())
        return currentL10n().sElNombreEsObligatorio();
    if (!supplierEmailValid(fields.email))
        return currentL10n().validationEmail();
    return std::nullopt;
}

Supplier buildSupplier(const SupplierFields& fields, const std::optional<Supplier>& edited,
                       const QDateTime& now, const QString& newId) {
    // An edit starts from the stored supplier, so fields not listed here, such as id and
    // createdAt, keep their values and newId goes unused.
    if (edited)
        return edited->copyWith({.name = fields.name.trimmed(),
                                 .contact = presentText(fields.contact),
                                 .phone = presentText(fields.phone),
                                 .email = presentText(fields.email),
                                 .address = presentText(fields.address),
                                 .notes = presentText(fields.notes),
                                 .updatedAt = std::optional(now)});
    Supplier supplier{};
    supplier.id = newId;
    supplier.name = fields.name.trimmed();
    supplier.contact = presentText(fields.contact);
    supplier.phone = presentText(fields.phone);
    supplier.email = presentText(fields.email);
    supplier.address = presentText(fields.address);
    supplier.notes = presentText(fields.notes);
    supplier.createdAt = now;
    return supplier;
}

SupplierForm::SupplierForm(QObject* parent)
    : EditForm(writeFailureText, parent) {
    startNew();
}

void SupplierForm::startNew() {
    m_edited.reset();
    m_fields = {};
    open({});
}

void SupplierForm::startEdit(const QVariantMap& supplier) {
    m_edited = supplierFromMap(supplier);
    // Filled by position, so the order must follow the members of SupplierFields. Missing values
    // become empty texts.
    m_fields = {m_edited->name,
                m_edited->contact.value_or(QString()),
                m_edited->phone.value_or(QString()),
                m_edited->email.value_or(QString()),
                m_edited->address.value_or(QString()),
                m_edited->notes.value_or(QString())};
    // Comes last, when m_edited and m_fields already hold the new supplier.
    open(m_edited->id);
}

QStringList SupplierForm::texts() const {
    return {m_fields.name,  m_fields.contact, m_fields.phone,
            m_fields.email, m_fields.address, m_fields.notes};
}

bool SupplierForm::check() {
    const std::optional<QString> refusal = supplierFieldsRefusal(m_fields);
    // With a refusal, the result of refuse() becomes the result of the check.
    return !refusal || refuse(*refusal);
}

QCoro::Task<> SupplierForm::write() {
    // Built before the co_await, so fields changed while the save runs do not reach this record.
    // An id is generated for an edit too, where buildSupplier() ignores it.
    const Supplier supplier = buildSupplier(m_fields, m_edited, QDateTime::currentDateTime(), generateUuid());
    co_await saveRecord<Supplier>(m_repositories->supplierRepository(), supplier, m_edited.has_value());
}

} // namespace brixo
