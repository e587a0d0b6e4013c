/*
 * Keeps the fixed expense dialog's values in a group of validated controls and writes them as one
 * FixedExpense. The schedule is a JSON text whose meaning depends on the frequency; the selection,
 * the toggles and the problem text all work on it through schedule_selector. startNew and
 * startEdit fill the controls before they open the form, and check() has to pass before write().
 * The user, creation time and last generated date have no control and are kept beside the group.
 */
#include "features/fixed_expenses/fixed_expense_form.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/session/session_services.h"
#include "data/converters/uuid.h"
#include "data/models/schedule_data.h"
#include "data/providers/repository_providers.h"
#include "data/records/fixed_expense.h"
#include "data/repositories/fixed_expense_repository.h"
#include "features/fixed_expenses/fixed_expense_services.h"
#include "features/fixed_expenses/schedule_selector.h"
#include "network/commands/command_gateway.h"

namespace brixo {
namespace {

QVariantList variantList(const std::vector<int>& values) {
    QVariantList list;
    for (const int value : values)
        list.push_back(value);
    return list;
}

// The range test takes annual as the highest value. A number outside it, such as -1, gives
// monthly; a value that is not a number reads as 0 and gives the enum's first frequency.
FixedExpenseFrequency frequencyOf(const QVariant& value) {
    const int index = value.toInt();
    return index >= 0 && index <= int(FixedExpenseFrequency::annual) ? FixedExpenseFrequency(index)
                                                                     : FixedExpenseFrequency::monthly;
}

// Weekday and month names follow the app's language; without a locale name they follow the default
// locale.
QLocale languageLocale() {
    const QString name = currentL10n().localeName();
    return name.isEmpty() ? QLocale() : QLocale(name);
}

} // namespace

// The control names are the keys that fill() reads from an expense and write() reads back, so they
// have to stay the same in all these places. The start values match those of startNew.
FixedExpenseForm::FixedExpenseForm(QObject* parent)
    : EditForm(friendlyWriteFailure, parent) {
    m_group.addControl(QStringLiteral("category"), QString(), {validators::required()});
    m_group.addControl(QStringLiteral("description"), QString(), {validators::required()});
    m_group.addControl(QStringLiteral("amount"), QVariant(), {validators::required(), validators::min(0.01)});
    m_group.addControl(QStringLiteral("frequency"), int(FixedExpenseFrequency::monthly),
                       {validators::required()});
    m_group.addControl(QStringLiteral("frequencyInterval"), 1, {validators::required(), validators::min(1)});
    m_group.addControl(QStringLiteral("scheduleData"),
                       ScheduleData::defaultFor(FixedExpenseFrequency::monthly).toJson(),
                       {validators::required()});
    m_group.addControl(QStringLiteral("endDate"));
    m_group.addControl(QStringLiteral("active"), true);
    // Both signals are passed on, so a setter that only changes a control still tells the dialog
    // to read its values again.
    connect(&m_group, &FormGroup::valueChanged, this, &EditForm::valuesChanged);
    connect(&m_group, &FormGroup::statusChanged, this, &EditForm::valuesChanged);
}

// The lookup is dereferenced unchecked: `name` has to be one of the names added in the
// constructor.
FormControl& FixedExpenseForm::control(const char* name) const {
    return *m_group.control(QString::fromLatin1(name));
}

void FixedExpenseForm::setServices(FixedExpenseServices* services) {
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
}

int FixedExpenseForm::frequency() const {
    return int(frequencyOf(control("frequency").value()));
}

// A schedule made for one frequency does not fit another, so a change replaces it with the new
// frequency's default. Setting the same frequency again returns early and so keeps the user's
// selection.
void FixedExpenseForm::setFrequency(int frequency) {
    if (frequency == this->frequency())
        return;
    control("frequency").setValue(frequency);
    setSchedule(ScheduleData::defaultFor(frequencyOf(frequency)).toJson());
}

// An empty control reads as the default schedule of the current frequency, so that the selection
// and the toggles have a schedule to start from.
QString FixedExpenseForm::scheduleText() const {
    const QString text = control("scheduleData").value().toString();
    return text.isEmpty() ? ScheduleData::defaultFor(frequencyOf(frequency())).toJson() : text;
}

void FixedExpenseForm::setSchedule(const QString& text) {
    control("scheduleData").setValue(text);
    control("scheduleData").setTouched(true);
}

QVariantList FixedExpenseForm::selection() const {
    return variantList(schedule_selector::selection(scheduleText()));
}

QVariantList FixedExpenseForm::annualDays() const {
    return variantList(schedule_selector::annualDays(scheduleText()));
}

// An empty text means that the schedule is fine; check() relies on this.
QString FixedExpenseForm::scheduleProblem() const {
    return schedule_selector::problem(scheduleText(), frequencyOf(frequency()), currentL10n());
}

QStringList FixedExpenseForm::weekdayLabels() const {
    return schedule_selector::weekdayLabels(languageLocale());
}

QStringList FixedExpenseForm::monthLabels() const {
    return schedule_selector::monthLabels(languageLocale());
}

QString FixedExpenseForm::endDateText() const {
    const QDateTime end = endDate();
    return end.isValid() ? end.toString(QStringLiteral("dd/MM/yyyy")) : currentL10n().sSinLimite();
}

QDateTime FixedExpenseForm::endDate() const {
    return control("endDate").value().toDateTime();
}

bool FixedExpenseForm::active() const {
    return control("active").value().toBool();
}

void FixedExpenseForm::setActive(bool active) {
    control("active").setValue(active);
}

// Silent until the control is touched, so a fresh dialog shows no error; check() touches all
// controls, which brings the message out on a save.
QString FixedExpenseForm::descriptionError() const {
    const FormControl& description = control("description");
    return description.touched() && !description.valid() ? currentL10n().sLaDescripcionEsObligatoria()
                                                         : QString();
}

// The selection holds hours only for the daily frequency: a daily selection of 8 and 14 gives 14,
// while other frequencies and an empty selection give 8.
int FixedExpenseForm::lastHour() const {
    const std::vector<int> hours = schedule_selector::selection(scheduleText());
    return frequencyOf(frequency()) == FixedExpenseFrequency::daily && !hours.empty() ? hours.back() : 8;
}

// Every control is set, also one whose key is missing from `values`: it gets an invalid value,
// which active() for one reads as false. Touched is cleared after the value is set, so that errors
// of the record shown before do not carry over.
void FixedExpenseForm::fill(const QVariantMap& values) {
    for (const char* name : {"category", "description", "amount", "frequency", "frequencyInterval",
                             "scheduleData", "endDate", "active"}) {
        FormControl& field = control(name);
        field.setValue(values.value(QString::fromLatin1(name)));
        field.setTouched(false);
    }
}

void FixedExpenseForm::startNew() {
    // These are not controls, so fill() does not reset them; a leftover date would be written into
    // the new expense.
    m_userId.clear();
    m_createdAt = {};
    m_lastGeneratedDate = {};
    fill({{QStringLiteral("category"), QString()},
          {QStringLiteral("description"), QString()},
          {QStringLiteral("amount"), QVariant()},
          {QStringLiteral("frequency"), int(FixedExpenseFrequency::monthly)},
          {QStringLiteral("frequencyInterval"), 1},
          {QStringLiteral("scheduleData"), ScheduleData::defaultFor(FixedExpenseFrequency::monthly).toJson()},
          {QStringLiteral("endDate"), QDateTime()},
          {QStringLiteral("active"), true}});
    open({});
}

// An edit has to write back the user, the creation time and the last generated date, though the
// dialog cannot change them, so they are taken from the record here.
void FixedExpenseForm::startEdit(const QVariantMap& fixedExpense) {
    m_userId = fixedExpense.value(QStringLiteral("userId")).toString();
    m_createdAt = fixedExpense.value(QStringLiteral("createdAt")).toDateTime();
    m_lastGeneratedDate = fixedExpense.value(QStringLiteral("lastGeneratedDate")).toDateTime();
    fill(fixedExpense);
    open(fixedExpense.value(QStringLiteral("id")).toString());
}

void FixedExpenseForm::toggle(int value) {
    setSchedule(schedule_selector::toggled(scheduleText(), frequencyOf(frequency()), value));
}

void FixedExpenseForm::toggleAnnualDay(int day) {
    setSchedule(schedule_selector::toggledAnnualDay(scheduleText(), day));
}

// toggle() would remove an hour that is already selected, so adding 14 to 8 and 14 has to stop
// here. Hours outside 0 to 23 are ignored.
void FixedExpenseForm::addHour(int hour) {
    if (hour < 0 || hour > 23 || selection().contains(hour))
        return;
    toggle(hour);
}

// Only the day counts: 15 March 17:30 is stored as the start of 15 March. An invalid day removes
// the limit, which endDateText then words as such.
void FixedExpenseForm::setEndDate(const QDateTime& day) {
    control("endDate").setValue(day.isValid() ? QVariant(day.date().startOfDay()) : QVariant(QDateTime()));
}

// One "name=value" text for each control, such as "active=true". The map is ordered by name, so
// equal values give equal lists.
QStringList FixedExpenseForm::texts() const {
    const QVariantMap values = m_group.rawValue();
    QStringList shown;
    for (auto it = values.begin(); it != values.end(); ++it)
        shown.push_back(it.key() + u'=' + it.value().toString());
    return shown;
}

bool FixedExpenseForm::check() {
    m_group.markAllAsTouched();
    // Being touched is not a change of value or status, so the error texts need this signal of
    // their own.
    emit valuesChanged();
    // The group only requires the schedule to be present; whether it suits the frequency is
    // decided by scheduleProblem.
    return m_group.valid() && scheduleProblem().isEmpty();
}

QCoro::Task<> FixedExpenseForm::write() {
    const std::optional<UserViewModel> user = m_services->auth().userNow();
    const QDateTime end = endDate();
    // Designated initialisers have to follow the order in which the struct declares its fields.
    FixedExpense fixedExpense{
        .id = editing() ? id() : generateUuid(),
        .category = control("category").value().toString(),
        .description = control("description").value().toString(),
        .amount = control("amount").value().toDouble(),
        .userId = editing() ? m_userId : (user ? user->id : QString()),
        .frequency = frequencyOf(frequency()),
        .frequencyInterval = control("frequencyInterval").value().toLongLong(),
        .scheduleData = scheduleText(),
        .lastGeneratedDate =
            m_lastGeneratedDate.isValid() ? std::optional(m_lastGeneratedDate) : std::nullopt,
        .endDate = end.isValid() ? std::optional(end) : std::nullopt,
        .active = active(),
        .createdAt = editing() && m_createdAt.isValid() ? m_createdAt : QDateTime::currentDateTime()};
    // Held in the coroutine, which keeps the repository alive until the awaited write has ended.
    const std::shared_ptr<FixedExpenseRepository> repository =
        m_services->repositories().fixedExpenseRepository();
    QCoro::Task<CommandResult> writing =
        editing() ? repository->update(std::move(fixedExpense)) : repository->create(std::move(fixedExpense));
    co_await orThrow(std::move(writing));
}

} // namespace brixo
