/*
 * Follows the operation mode and, in server mode, runs passes that write the expenses of due
 * occurrences and then show one notice for all of them. A pass reads the active fixed expenses and
 * hands them one by one to generateFor, which asks pendingDates for the occurrences, stores them
 * and only then moves the last generated date. The passes share a running flag, so they never
 * overlap, and a list of labels, which gains one entry per expense written. Errors are logged at
 * the step that failed, so what was written before still reaches the notice and passFinished.
 */
#include "core/services/fixed_expense_generator.h"

#include "core/components/date_presets.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/logging/app_logger.h"
#include "core/services/desktop_notifier.h"
#include "core/services/error_stack.h"
#include "core/services/fixed_expense_schedule.h"
#include "core/services/task_spawner.h"
#include "core/services/timer_durations.h"
#include "data/providers/app_language_state.h"
#include "network/commands/sync_operation_mode.h"

namespace brixo {
namespace {

// The stored description's limit.
constexpr qsizetype descriptionLimit = 500;
// One notice id for every pass: a newer notice replaces the older one.
constexpr int noticeId = 0x46455847;

// The generator's passes clear the flag however they end.
class PassFlag {
public:
    explicit PassFlag(bool& flag)
        : m_flag(flag) {
        m_flag = true;
    }
    ~PassFlag() { m_flag = false; }
    PassFlag(const PassFlag&) = delete;
    PassFlag& operator=(const PassFlag&) = delete;

private:
    // Refers to the generator's own member, so the generator must outlive the pass that holds
    // this.
    bool& m_flag;
};

// The failure, a line break and what stands for its stack: its type and the pass's place that caught it.
void logPassFailure(const std::exception_ptr& error,
                    std::source_location where = std::source_location::current()) {
    AppLogger::error(QStringLiteral("FixedExpenseGenerator error: ") + errorText(error) + QLatin1Char('\n') +
                     errorStack(error, where));
}

} // namespace

// The mode, language and notifier are kept by reference and must outlive the generator. The timer
// is connected here but stays idle until followMode finds server mode.
FixedExpenseGenerator::FixedExpenseGenerator(AppDatabase& database, SyncInterceptor& interceptor,
                                             const OperationModeHolder& mode, AppLanguageState& language,
                                             DesktopNotifier& notifier, Clock clock, QObject* parent)
    : QObject(parent)
    , m_mode(mode)
    , m_language(language)
    , m_notifier(notifier)
    , m_clock(std::move(clock))
    , m_fixedExpenses(database, interceptor)
    , m_expenses(database, interceptor) {
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_passRunning)
            spawn(generateDueExpenses());
    });
}

void FixedExpenseGenerator::start() {
    // A second connection would run followMode twice for each mode change.
    if (m_started)
        return;
    m_started = true;
    connect(&m_mode, &OperationModeHolder::modeChanged, this, [this] { followMode(); });
    // The signal reports later changes only, so the present mode is applied by hand.
    followMode();
}

// Leaving server mode stops the timer but not a pass under way, which checks the mode only at its
// start. If the timer is already active nothing is spawned.
void FixedExpenseGenerator::followMode() {
    if (!m_mode.isServerMode()) {
        m_timer.stop();
        return;
    }
    if (!m_timer.isActive())
        spawn(startGenerating());
}

QCoro::Task<> FixedExpenseGenerator::startGenerating() {
    // Set at once so that a second change to server mode meanwhile starts no second timer.
    m_timer.start(timerDurations().fixedExpenseGeneration);
    // If a pass from an earlier stay in server mode still runs, this returns at once and the next
    // try comes with the timer.
    co_await generateDueExpenses();
}

QCoro::Task<> FixedExpenseGenerator::initNotifications() {
    if (m_notificationsTried)
        co_return;
    // Set before the await and kept after a failure: initialization is tried once per generator,
    // and after a failure later passes run without notices.
    m_notificationsTried = true;
    try {
        co_await m_notifier.initialize();
        m_notificationsReady = true;
    } catch (...) {
        AppLogger::warning(QStringLiteral("FixedExpenseGenerator: notifications unavailable: ") +
                           errorText(std::current_exception()));
    }
}

QCoro::Task<> FixedExpenseGenerator::generateDueExpenses() {
    // No await lies between this check and setting the flag, so of two calls on the event loop
    // only one goes on.
    if (m_passRunning || !m_mode.isServerMode())
        co_return;
    const PassFlag running(m_passRunning);
    co_await initNotifications();
    // Declared outside the try block, so that a failure further on still leaves the labels of the
    // expenses already written for the notice.
    QStringList labels;
    try {
        const std::vector<FixedExpense> fixedExpenses = co_await m_fixedExpenses.getActiveFixedExpenses();
        if (fixedExpenses.empty()) {
            emit passFinished(0);
            co_return;
        }
        // Read once, so every fixed expense of the pass is measured against the same instant.
        const QDateTime now = m_clock();
        // The stored description takes its language from the language state, while the notice uses
        // currentL10n().
        const AppLocalizations& descriptionTexts = l10nForLanguage(m_language.language());
        const QString suffix = descriptionTexts.expenseRecurrentDescription(QString());
        for (const FixedExpense& fixedExpense : fixedExpenses)
            co_await generateFor(fixedExpense, now, suffix, labels);
    } catch (...) {
        logPassFailure(std::current_exception());
    }
    if (!labels.isEmpty()) {
        co_await showNotice(labels);
        AppLogger::info(QStringLiteral("FixedExpenseGenerator: generated %1 expenses").arg(labels.size()));
    }
    // The running flag is still set here: a slot called directly by this signal sees
    // isPassRunning() as true and cannot start another pass.
    emit passFinished(int(labels.size()));
}

// The values are copied into the coroutine's frame. The labels are a reference into the caller's
// frame, which stays alive because the caller awaits this task.
QCoro::Task<> FixedExpenseGenerator::generateFor(FixedExpense fixedExpense, QDateTime now, QString suffix,
                                                 QStringList& labels) {
    const std::optional<ScheduleData> schedule = ScheduleData::tryParse(fixedExpense.scheduleData);
    // Its last generated date stays as it was, so it is tried and logged again at the next pass
    // while it remains active.
    if (!schedule) {
        AppLogger::error(QStringLiteral("FixedExpenseGenerator: skipping fixed expense ") + fixedExpense.id +
                         QStringLiteral(", invalid scheduleData: ") + fixedExpense.scheduleData);
        co_return;
    }
    // A failing fixed expense keeps its last generated date and leaves the others to run.
    try {
        const std::vector<Occurrence> occurrences = pendingDates(fixedExpense, now, *schedule);
        // Cuts the description, not the suffix: with a suffix of 12 characters at most 488 of the
        // description remain, 500 in all.
        const QString description = fixedExpense.description.left(descriptionLimit - suffix.size()) + suffix;
        for (const Occurrence& occurrence : occurrences) {
            // The expense is dated at its occurrence, not at the pass, so occurrences missed while
            // the PC was off get their own dates.
            Expense expense{.id = occurrenceExpenseId(fixedExpense.id, occurrence.key),
                            .category = fixedExpense.category,
                            .description = description,
                            .amount = fixedExpense.amount,
                            .userId = fixedExpense.userId,
                            .createdAt = occurrence.at};
            // Only an expense really written gets a label, so the notice and the count leave out
            // those that existed. An amount of 12.5 in category Rent reads "Rent: $12.50".
            if (co_await m_expenses.createIfAbsent(std::move(expense)))
                labels.push_back(fixedExpense.category + QStringLiteral(": $") +
                                 QString::number(fixedExpense.amount, 'f', 2));
        }
        // Moved only after every occurrence is stored. If one fails, the old date stays and the
        // next pass goes through them all again, skipping those present by their ids. The last
        // entry is the latest because pendingDates sorts ascending.
        if (!occurrences.empty())
            co_await m_fixedExpenses.updateLastGeneratedDate(fixedExpense.id, occurrences.back().at);
        // Once the end date's whole day has passed, every occurrence up to it is written.
        if (fixedExpense.endDate && now > inclusiveEnd(*fixedExpense.endDate))
            co_await m_fixedExpenses.updateActive(fixedExpense.id, false);
    } catch (...) {
        logPassFailure(std::current_exception());
    }
}

QString FixedExpenseGenerator::noticeBody(const QStringList& labels) {
    const AppLocalizations& texts = currentL10n();
    return labels.size() == 1 ? texts.sSeGeneroArg0(labels.front())
                              : texts.sSeGeneraronArg0GastosFijos(labels.size());
}

// Called only with at least one label. Without a ready notifier it shows nothing, and the caller
// still logs the count.
QCoro::Task<> FixedExpenseGenerator::showNotice(QStringList labels) {
    if (!m_notificationsReady)
        co_return;
    const AppLocalizations& texts = currentL10n();
    // Built apart from the await: GCC 12 mishandles aggregate temporaries inside co_await expressions.
    DesktopNotice notice{.id = noticeId,
                         .title = texts.sGastosFijosGenerados(),
                         .body = noticeBody(labels),
                         .channelName = texts.sGastosFijos(),
                         .channelDescription = texts.sNotificacionesDeGastosFijosRecurrentes()};
    try {
        // A failed notice is only logged: the expenses are already stored and the pass must still
        // report its end.
        co_await m_notifier.show(std::move(notice));
    } catch (...) {
        AppLogger::warning(QStringLiteral("Could not show notification: ") +
                           errorText(std::current_exception()));
    }
}

} // namespace brixo
