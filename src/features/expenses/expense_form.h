#pragma once

#include "core/forms/edit_form.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class ExpenseServices;

// The values of the expense dialog. A new expense starts on the first category, once the categories are
// there; an edited one keeps its stored category, shown as stored, until the user picks another. The amount
// keeps the longest leading part of an edit that is digits, one point and two decimals. A save writes
// through the mode's repository; its failure is reported and the values stay.
class ExpenseForm : public EditForm {
    Q_OBJECT
    Q_MOC_INCLUDE("features/expenses/expense_services.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::ExpenseServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY valuesChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY valuesChanged)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY valuesChanged)
    Q_PROPERTY(QString categoryError READ categoryError NOTIFY valuesChanged)
    Q_PROPERTY(QString descriptionError READ descriptionError NOTIFY valuesChanged)
    Q_PROPERTY(QString amountError READ amountError NOTIFY valuesChanged)
    // The category row's state: the categories still on their first read, or their failure.
    Q_PROPERTY(bool categoriesLoading READ categoriesLoading NOTIFY categoriesChanged)
    Q_PROPERTY(QString categoriesFailure READ categoriesFailure NOTIFY categoriesChanged)

public:
    explicit ExpenseForm(QObject* parent = nullptr);

    [[nodiscard]] ExpenseServices* services() const { return m_services; }
    void setServices(ExpenseServices* services);
    [[nodiscard]] QString category() const { return m_category; }
    // A pick by the user.
    void setCategory(const QString& category) { change(m_category, category); }
    [[nodiscard]] QString description() const { return m_description; }
    void setDescription(const QString& description) { setText(m_description, description); }
    [[nodiscard]] QString amount() const { return m_amount; }
    void setAmount(const QString& amount);
    [[nodiscard]] QString categoryError() const { return m_categoryError; }
    [[nodiscard]] QString descriptionError() const { return m_descriptionError; }
    [[nodiscard]] QString amountError() const { return m_amountError; }
    [[nodiscard]] bool categoriesLoading() const;
    [[nodiscard]] QString categoriesFailure() const;

    // The longest leading part of `text` that is digits, at most one point and at most two decimals.
    [[nodiscard]] static QString filteredAmount(const QString& text);

    Q_INVOKABLE void startNew();
    // An expense of ExpensesModel::expenseAt.
    Q_INVOKABLE void startEdit(const QVariantMap& expense);

signals:
    void servicesChanged();
    void categoriesChanged();

private:
    [[nodiscard]] QStringList texts() const override { return {m_description, m_amount}; }
    [[nodiscard]] bool canWrite() const override { return !m_services.isNull(); }
    [[nodiscard]] bool check() override;
    [[nodiscard]] QCoro::Task<> write() override;
    void takeFirstCategory();

    QPointer<ExpenseServices> m_services;
    QString m_userId;
    QDateTime m_createdAt;
    QString m_category;
    QString m_description;
    QString m_amount;
    QString m_categoryError;
    QString m_descriptionError;
    QString m_amountError;
};

} // namespace brixo
