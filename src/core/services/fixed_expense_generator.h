#pragma once

#include "data/repositories/local_expense_repositories.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace brixo {

class AppLanguageState;
class DesktopNotifier;
class OperationModeHolder;

// Turns due fixed expenses into expenses, on a server PC only: a client's fixed expenses are its server's,
// and a PC with no mode chosen yet may become a client whose replica would receive them twice. Entering
// server mode runs a pass at once and then one per timer period; leaving it stops the timer. Each
// occurrence's expense has an id made of the fixed expense and the occurrence, so a pass that meets an
// occurrence written before (a restart, an older last generated date saved back by a form, a clock set
// back, another time zone) writes nothing for it.
class FixedExpenseGenerator : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    FixedExpenseGenerator(AppDatabase& database, SyncInterceptor& interceptor, const OperationModeHolder& mode,
                          AppLanguageState& language, DesktopNotifier& notifier,
                          Clock clock = &QDateTime::currentDateTime, QObject* parent = nullptr);

    // After the first frame: follows the mode from then on.
    void start();
    // One pass; nothing outside server mode or while another pass runs. Never throws.
    [[nodiscard]] QCoro::Task<> generateDueExpenses();
    [[nodiscard]] bool isScheduled() const { return m_timer.isActive(); }
    [[nodiscard]] bool isPassRunning() const { return m_passRunning; }

    // The notice's body: the one label, or the count.
    [[nodiscard]] static QString noticeBody(const QStringList& labels);

signals:
    // After every pass that ran, with the number of expenses it wrote.
    void passFinished(int written);

private:
    void followMode();
    QCoro::Task<> startGenerating();
    QCoro::Task<> initNotifications();
    [[nodiscard]] QCoro::Task<> generateFor(FixedExpense fixedExpense, QDateTime now, QString suffixText,
                                            QStringList& labels);
    QCoro::Task<> showNotice(QStringList labels);

    const OperationModeHolder& m_mode;
    AppLanguageState& m_language;
    DesktopNotifier& m_notifier;
    Clock m_clock;
    LocalFixedExpenseRepository m_fixedExpenses;
    LocalExpenseRepository m_expenses;
    QTimer m_timer;
    bool m_started = false;
    bool m_passRunning = false;
    bool m_notificationsReady = false;
    bool m_notificationsTried = false;
};

} // namespace brixo
