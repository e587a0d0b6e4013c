#pragma once

#include "core/forms/edit_form.h"
#include "data/providers/repository_providers.h"
#include "data/records/supplier.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

// The six texts of the supplier dialog, as typed.
struct SupplierFields {
    QString name;
    QString contact;
    QString phone;
    QString email;
    QString address;
    QString notes;
};

// The supplier's own e-mail rule, on the text as typed (not trimmed): empty passes; else one or more of
// letters, digits, "_", "." or "-", "@", the same, ".", then letters, digits or "_". So a blank anywhere or
// a "+" fails, while ".." and a one-letter last part pass.
[[nodiscard]] bool supplierEmailValid(const QString& email);

// The first refusal of the fields, the name before the e-mail; none when they may be saved.
[[nodiscard]] std::optional<QString> supplierFieldsRefusal(const SupplierFields& fields);

// The record the fields save: the name trimmed, every other text as typed or none when empty. An edit keeps
// the id and creation date of `edited` and stamps `now` as its update; a new one takes `newId` and `now`.
[[nodiscard]] Supplier buildSupplier(const SupplierFields& fields, const std::optional<Supplier>& edited,
                                     const QDateTime& now, const QString& newId);

// The values of the supplier dialog. Checked only at saving, and a refusal is a failed(message) for the
// dialog's snackbar; the fields keep what was typed. Changed while a text differs from its opening value.
class SupplierForm : public EditForm {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories MEMBER m_repositories NOTIFY repositoriesChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY valuesChanged)
    Q_PROPERTY(QString contact READ contact WRITE setContact NOTIFY valuesChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY valuesChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY valuesChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY valuesChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY valuesChanged)

public:
    explicit SupplierForm(QObject* parent = nullptr);

    [[nodiscard]] QString name() const { return m_fields.name; }
    void setName(const QString& value) { setText(m_fields.name, value); }
    [[nodiscard]] QString contact() const { return m_fields.contact; }
    void setContact(const QString& value) { setText(m_fields.contact, value); }
    [[nodiscard]] QString phone() const { return m_fields.phone; }
    void setPhone(const QString& value) { setText(m_fields.phone, value); }
    [[nodiscard]] QString email() const { return m_fields.email; }
    void setEmail(const QString& value) { setText(m_fields.email, value); }
    [[nodiscard]] QString address() const { return m_fields.address; }
    void setAddress(const QString& value) { setText(m_fields.address, value); }
    [[nodiscard]] QString notes() const { return m_fields.notes; }
    void setNotes(const QString& value) { setText(m_fields.notes, value); }

    Q_INVOKABLE void startNew();
    // A supplier of SuppliersListModel::supplierAt.
    Q_INVOKABLE void startEdit(const QVariantMap& supplier);

signals:
    void repositoriesChanged();

private:
    [[nodiscard]] QStringList texts() const override;
    [[nodiscard]] bool canWrite() const override { return !m_repositories.isNull(); }
    [[nodiscard]] bool check() override;
    [[nodiscard]] QCoro::Task<> write() override;

    QPointer<RepositoryProviders> m_repositories;
    std::optional<Supplier> m_edited;
    SupplierFields m_fields;
};

} // namespace brixo
