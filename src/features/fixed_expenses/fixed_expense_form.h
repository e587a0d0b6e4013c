#pragma once

#include "core/forms/edit_form.h"
#include "core/forms/form_group.h"
#include "data/enums/fixed_expense_frequency.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class FixedExpenseServices;

// The values of the fixed-expense dialog as one form group ("category", "description", "amount",
// "frequency", "frequencyInterval", "scheduleData", "endDate", "active") and its schedule panel. A change
// of frequency writes that frequency's default schedule; a schedule that would never generate (nothing
// chosen) keeps the form from saving, the panel saying why. Saving writes the whole record through the
// mode's repository, an edit keeping its id, user, creation and last generated date; a failed save is
// reported and the values stay.
class FixedExpenseForm : public EditForm {
    Q_OBJECT
    Q_MOC_INCLUDE("features/fixed_expenses/fixed_expense_services.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::FixedExpenseServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(brixo::FormGroup* group READ group CONSTANT)
    Q_PROPERTY(int frequency READ frequency WRITE setFrequency NOTIFY valuesChanged)
    // The panel's chosen values: hours, weekdays, days, or the months of an annual schedule.
    Q_PROPERTY(QVariantList selection READ selection NOTIFY valuesChanged)
    Q_PROPERTY(QVariantList annualDays READ annualDays NOTIFY valuesChanged)
    Q_PROPERTY(QString scheduleProblem READ scheduleProblem NOTIFY valuesChanged)
    Q_PROPERTY(QStringList weekdayLabels READ weekdayLabels CONSTANT)
    Q_PROPERTY(QStringList monthLabels READ monthLabels CONSTANT)
    // "dd/MM/yyyy", or "Sin límite".
    Q_PROPERTY(QString endDateText READ endDateText NOTIFY valuesChanged)
    Q_PROPERTY(QDateTime endDate READ endDate NOTIFY valuesChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY valuesChanged)
    Q_PROPERTY(QString descriptionError READ descriptionError NOTIFY valuesChanged)
    // The hour picker opens on the last chosen hour, 8 without one.
    Q_PROPERTY(int lastHour READ lastHour NOTIFY valuesChanged)

public:
    explicit FixedExpenseForm(QObject* parent = nullptr);

    [[nodiscard]] FixedExpenseServices* services() const { return m_services; }
    void setServices(FixedExpenseServices* services);
    [[nodiscard]] FormGroup* group() { return &m_group; }
    [[nodiscard]] int frequency() const;
    void setFrequency(int frequency);
    [[nodiscard]] QString scheduleText() const;
    [[nodiscard]] QVariantList selection() const;
    [[nodiscard]] QVariantList annualDays() const;
    [[nodiscard]] QString scheduleProblem() const;
    [[nodiscard]] QStringList weekdayLabels() const;
    [[nodiscard]] QStringList monthLabels() const;
    [[nodiscard]] QString endDateText() const;
    [[nodiscard]] QDateTime endDate() const;
    [[nodiscard]] bool active() const;
    void setActive(bool active);
    [[nodiscard]] QString descriptionError() const;
    [[nodiscard]] int lastHour() const;

    Q_INVOKABLE void startNew();
    // A fixed expense of FixedExpensesModel::fixedExpenseAt.
    Q_INVOKABLE void startEdit(const QVariantMap& fixedExpense);
    Q_INVOKABLE void toggle(int value);
    Q_INVOKABLE void toggleAnnualDay(int day);
    // An hour already chosen changes nothing.
    Q_INVOKABLE void addHour(int hour);
    // A picked day at its midnight; an invalid one (the picker dismissed) clears the end date.
    Q_INVOKABLE void setEndDate(const QDateTime& day);

signals:
    void servicesChanged();

private:
    [[nodiscard]] QStringList texts() const override;
    [[nodiscard]] bool canWrite() const override { return !m_services.isNull(); }
    [[nodiscard]] bool check() override;
    [[nodiscard]] QCoro::Task<> write() override;
    void fill(const QVariantMap& values);
    void setSchedule(const QString& text);
    [[nodiscard]] FormControl& control(const char* name) const;

    QPointer<FixedExpenseServices> m_services;
    FormGroup m_group;
    QString m_userId;
    QDateTime m_createdAt;
    QDateTime m_lastGeneratedDate;
};

} // namespace brixo
