#pragma once

#include "core/forms/edit_form.h"
#include "data/enums/discount_type.h"
#include "data/providers/repository_providers.h"
#include "data/records/customer.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brixo {

// The texts of the customer dialog as typed, and the chosen discount type.
struct CustomerFields {
    QString name;
    QString phone;
    QString email;
    QString address;
    QString notes;
    std::optional<DiscountType> discountType;
    QString discountValue;
};

// The discount value field's filter: the edited text when it is digits with at most one point, else the
// empty text (a letter or a second point empties the field).
[[nodiscard]] QString filterDiscountInput(const QString& edited);

// The check of the discount value while a type is chosen: the text must read as a number above 0, and a
// percentage must not pass 100. None without a type.
[[nodiscard]] std::optional<QString> discountValueError(const std::optional<DiscountType>& type,
                                                        const QString& value);

// How a stored discount value opens in its field: in one decimal when that is exact ("10.0", "12.5"),
// else in its shortest exact text ("2.75"), so that saving an untouched value keeps it; 0 opens empty.
[[nodiscard]] QString discountValueText(double value);

// The record the fields save: the name trimmed, the other texts as typed or none when empty, the type's
// name or none, and the value field read as a number (0 when it is none), with or without a type. An edit
// keeps the id and creation date of `edited` and stamps `now`; a new one takes `newId` and `now`.
[[nodiscard]] Customer buildCustomer(const CustomerFields& fields, const std::optional<Customer>& edited,
                                     const QDateTime& now, const QString& newId);

// The values of the customer dialog. Checked at saving, each message under its field; nothing is
// written while one shows. Changed while a text differs from its opening value or since a type was chosen.
class CustomerForm : public EditForm {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories MEMBER m_repositories NOTIFY repositoriesChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY valuesChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY valuesChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY valuesChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY valuesChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY valuesChanged)
    // 0 no discount, 1 percentage, 2 fixed: the entries of the type drop-down in order.
    Q_PROPERTY(int discountTypeIndex READ discountTypeIndex WRITE setDiscountTypeIndex NOTIFY valuesChanged)
    Q_PROPERTY(QString discountValue READ discountValue WRITE setDiscountValue NOTIFY valuesChanged)
    Q_PROPERTY(QString discountValueLabel READ discountValueLabel NOTIFY valuesChanged)
    Q_PROPERTY(QStringList discountTypeLabels READ discountTypeLabels CONSTANT)
    Q_PROPERTY(QString nameError READ nameError NOTIFY valuesChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY valuesChanged)
    Q_PROPERTY(QString discountError READ discountError NOTIFY valuesChanged)

public:
    explicit CustomerForm(QObject* parent = nullptr);

    [[nodiscard]] QString name() const { return m_fields.name; }
    void setName(const QString& value) { setText(m_fields.name, value); }
    [[nodiscard]] QString phone() const { return m_fields.phone; }
    void setPhone(const QString& value) { setText(m_fields.phone, value); }
    [[nodiscard]] QString email() const { return m_fields.email; }
    void setEmail(const QString& value) { setText(m_fields.email, value); }
    [[nodiscard]] QString address() const { return m_fields.address; }
    void setAddress(const QString& value) { setText(m_fields.address, value); }
    [[nodiscard]] QString notes() const { return m_fields.notes; }
    void setNotes(const QString& value) { setText(m_fields.notes, value); }
    [[nodiscard]] int discountTypeIndex() const;
    void setDiscountTypeIndex(int index);
    [[nodiscard]] QString discountValue() const { return m_fields.discountValue; }
    // Through filterDiscountInput.
    void setDiscountValue(const QString& value) {
        setText(m_fields.discountValue, filterDiscountInput(value));
    }
    // "Porcentaje (%)" or "Monto fijo" (the same in every language); empty without a type.
    [[nodiscard]] QString discountValueLabel() const;
    [[nodiscard]] static QStringList discountTypeLabels();
    [[nodiscard]] QString nameError() const { return m_nameError; }
    [[nodiscard]] QString emailError() const { return m_emailError; }
    [[nodiscard]] QString discountError() const { return m_discountError; }

    [[nodiscard]] const CustomerFields& fields() const { return m_fields; }

    Q_INVOKABLE void startNew();
    // A customer of CustomersListModel::customerAt.
    Q_INVOKABLE void startEdit(const QVariantMap& customer);

signals:
    void repositoriesChanged();

private:
    [[nodiscard]] QStringList texts() const override;
    [[nodiscard]] bool canWrite() const override { return !m_repositories.isNull(); }
    [[nodiscard]] bool check() override;
    [[nodiscard]] QCoro::Task<> write() override;
    void clearErrors();

    QPointer<RepositoryProviders> m_repositories;
    std::optional<Customer> m_edited;
    CustomerFields m_fields;
    QString m_nameError;
    QString m_emailError;
    QString m_discountError;
};

} // namespace brixo
