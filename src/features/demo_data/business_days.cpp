/*
 * Simulates the café's trading day by day, from the oldest day to today, on one connection and one
 * seed. Each trading day opens a turn, runs its deliveries and expenses, makes its sales and,
 * unless it is today, closes the turn with the counted cash. The turn id ties these steps
 * together, so the turn has to be opened first. All chance comes from the generator in the seed,
 * so adding, dropping or reordering a draw changes everything generated after it.
 */
#include "features/demo_data/business_days.h"

#include "data/app_database/app_database.h"
#include "data/daos/backdating_dao.h"
#include "features/demo_data/demo_draws.h"
#include "features/demo_data/demo_returns.h"
#include "features/demo_data/demo_sales.h"
#include "features/demo_data/scheduled_operations.h"

#include <array>

namespace brixo {

namespace {

// Counts today as well: the first day lies 179 days back, and growth progress runs from 0 to
// 179/180.
constexpr int spanDays = 180;

constexpr std::array<const char*, 6> dailyNotes{"Busy morning — farmers market crowd",
                                                "Slow start, steady afternoon",
                                                "Rainy day — fewer walk-ins",
                                                "Big catering pickup today",
                                                "Festival weekend traffic",
                                                "Quiet day — staff training at close"};

constexpr std::array<double, 3> startingCashes{150.00, 200.00, 250.00};

// What the steps of one day share. The first day is carried along so that growth and the scheduled
// operations can measure from the start of the span.
struct TradingDay {
    QDate date;
    QDate firstDay;
    bool isToday = false;
};

// The day's sales, added up in the order they were made, and the cash counted through the day: takings and
// the number of cash sales.
struct CashTakings {
    double sales = 0.0;
    double total = 0.0;
    int count = 0;
};

// Makes the day's sales and returns what the close needs. The sales figure covers every sale made,
// whatever the payment, while total and count cover cash alone, since only cash ends up in the
// drawer.
CashTakings sellTheDay(Connection& connection, MockSeed& seed, const TradingDay& day, const QString& turnId,
                       const QDateTime& opening, const QDateTime& closing, const QDateTime& now) {
    const double progress = static_cast<double>(day.firstDay.daysTo(day.date)) / spanDays;
    const int sales = salesForDay(seed.random, day.date, progress);
    CashTakings cash;
    for (int i = 0; i < sales; ++i) {
        // Today has not reached its closing time, so the present moment bounds its sales instead.
        const QDateTime saleTime = sampleSaleTime(seed.random, opening, day.isToday ? now : closing);
        const std::optional<SaleTotal> sale =
            createSale(connection, seed, saleTime, turnId, day.isToday, now);
        // An attempt that yields no sale adds nothing, so the day can end with fewer sales than
        // were drawn.
        if (!sale)
            continue;
        cash.sales += sale->total;
        if (sale->paidInCash) {
            cash.total += sale->total;
            ++cash.count;
        }
    }
    // Once for the day: the same sum as sale by sale, since the turn opened at zero and the order is kept.
    if (cash.sales != 0.0)
        WorkingTurnsDao().updateWorkingTurnSales(connection, turnId, cash.sales);
    return cash;
}

// Closes the turn with a declared amount that deliberately misses the exact count by a small drawn
// difference. With 200.00 at the start, 143.50 in cash sales and a difference of -1.20, the
// declared amount is 342.30. The same difference decides whether the turn gets a closing note.
void closeTheDay(Connection& connection, MockSeed& seed, const TradingDay& day, const QString& turnId,
                 double startingCash, const QDateTime& closing, const CashTakings& cash) {
    // Drawn separately from the opener, so the turn may be closed by someone else.
    const User closer = seed.pickUser();
    const double difference = cashJitter(seed.random);
    const double declared = round2(startingCash + cash.total + difference);
    WorkingTurnsDao().closeWorkingTurn(connection, turnId, closing, closer.id, closingNote(difference),
                                       declared);
    audit(connection, AuditAction::closeWorkingTurn, closing,
          QStringLiteral("Closed register — declared $") + money(declared) + QStringLiteral(" (") +
              QString::number(cash.count) + QStringLiteral(" sales)"),
          QStringLiteral("working_turn"), closer, turnId);
    audit(connection, AuditAction::logout, closing.addSecs(3 * minuteSeconds), QStringLiteral("Signed out"),
          QStringLiteral("user"), closer, closer.id);
    if (day.date.dayOfWeek() == Qt::Sunday)
        audit(connection, AuditAction::exportData, closing.addSecs(10 * minuteSeconds),
              QStringLiteral("Exported weekly sales report (CSV)"), QStringLiteral("report"), closer);
}

// Runs one day in a fixed order: sign-in and opening, deliveries and expenses, waste and count,
// then sales. Today stops after its parked carts, which leaves its turn open.
void tradeOneDay(Connection& connection, MockSeed& seed, const TradingDay& day, const QDateTime& now) {
    const User opener = seed.pickUser();
    // Today's turn opened 45 to 104 minutes ago, whatever the hour of the run; a past day opens
    // between 6:45 and 7:14.
    const QDateTime opening = day.isToday ? now.addSecs(-(45 + seed.random.roll(60)) * minuteSeconds)
                                          : clockTime(day.date, 6, 45, seed.random.roll(30));
    // Between 18:00 and 18:44. Drawn for today too, although today's sales are bounded by the
    // present moment.
    const QDateTime closing = clockTime(day.date, 18, 0, seed.random.roll(45));
    const double startingCash = startingCashes.at(static_cast<std::size_t>(seed.random.roll(3)));
    audit(connection, AuditAction::login, opening.addSecs(-6 * minuteSeconds), QStringLiteral("Signed in"),
          QStringLiteral("user"), opener, opener.id);
    std::optional<QString> note;
    // About one turn in twelve carries a note; the second draw is made only then.
    if (seed.random.roll(12) == 0)
        note = QString::fromUtf8(dailyNotes.at(static_cast<std::size_t>(seed.random.roll(6))));
    const QString turnId =
        WorkingTurnsDao().openWorkingTurn(connection, opener.id, startingCash, note, opening);
    audit(connection, AuditAction::openWorkingTurn, opening,
          QStringLiteral("Opened register — starting cash $") + money(startingCash),
          QStringLiteral("working_turn"), opener, turnId);

    runScheduledPurchases(connection, seed, day.date, turnId, day.firstDay);
    runScheduledExpenses(connection, seed, day.date, day.firstDay);
    // Waste falls on about one past day in three. The day is tested before the roll, so today uses
    // up no draw here.
    if (!day.isToday && seed.random.roll(3) == 0)
        runMerma(connection, seed, day.date, turnId);
    // About three in five past Sundays get a count; other days skip the roll.
    if (!day.isToday && day.date.dayOfWeek() == Qt::Sunday && seed.random.roll(5) < 3)
        runInventoryCount(connection, seed, day.date, turnId);

    const CashTakings cash = sellTheDay(connection, seed, day, turnId, opening, closing, now);
    if (day.isToday) {
        seedParkedCarts(connection, seed, turnId, now);
        return;
    }
    closeTheDay(connection, seed, day, turnId, startingCash, closing, cash);
}

} // namespace

// Writes the row first and then uses the id it gets back to move the row to the event's time. The
// user's name and role are stored beside the id.
void audit(Connection& connection, AuditAction action, const QDateTime& time, const QString& details,
           const QString& entityType, const User& user, const std::optional<QString>& entityId) {
    const QString id = AuditLogsDao().log(connection, AuditEntry{.action = action,
                                                                 .entityType = entityType,
                                                                 .entityId = entityId,
                                                                 .details = details,
                                                                 .userId = user.id,
                                                                 .userName = user.name,
                                                                 .userRole = user.role});
    BackdatingDao().backdate(connection, BackdatedTable::auditLogs, id, time);
}

void simulateBusinessDays(Connection& connection, MockSeed& seed, const DemoClock& clock) {
    // Read once, so that every day is measured against the same moment even if the run passes
    // midnight.
    const QDateTime now = clock();
    const QDate today = now.date();
    const QDate firstDay = today.addDays(-(spanDays - 1));
    // At most three extra closed days, each with a chance of 1 in 50. Once they are used up, the
    // condition fails before the roll and no more draws are spent on it.
    int closedDaysLeft = 3;
    for (QDate date = firstDay; date <= today; date = date.addDays(1)) {
        const bool isToday = date == today;
        // The café rests on Mondays, but a run on a Monday still trades, so today always has an
        // open turn.
        if (date.dayOfWeek() == Qt::Monday && !isToday)
            continue;
        if (!isToday && closedDaysLeft > 0 && seed.random.roll(50) == 0) {
            --closedDaysLeft;
            continue;
        }
        tradeOneDay(connection, seed, TradingDay{date, firstDay, isToday}, now);
    }
}

// Returns come second because they pick from the sales in the seed and read their stored lines.
void tradingHistory(Connection& connection, MockSeed& seed, const DemoClock& clock) {
    simulateBusinessDays(connection, seed, clock);
    seedReturns(connection, seed, clock);
}

} // namespace brixo
