#pragma once

#include "features/demo_data/mock_seed.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace brixo {

class Connection;

// What a trading day of the history holds besides its sales, each stamped at its time of the day.

// The suppliers due on the day's weekday and week deliver a few of their ingredients at 09:00 to 10:29.
void runScheduledPurchases(Connection& connection, MockSeed& seed, QDate day, const QString& workingTurnId,
                           QDate firstDay);
// The calendar's recurring expenses of the day, and now and then an occasional one, at 10:00 to 14:59.
void runScheduledExpenses(Connection& connection, MockSeed& seed, QDate day, QDate firstDay);
// One or two waste records of perishables, never more than 40 % of the stock, on the hour from 08:00.
void runMerma(Connection& connection, MockSeed& seed, QDate day, const QString& workingTurnId);
// A few ingredients counted at 19:00 to 19:29, each corrected by 1 to 5 % of its stock.
void runInventoryCount(Connection& connection, MockSeed& seed, QDate day, const QString& workingTurnId);
// Today's two parked carts with their open pre-sales; the first has sent its lines to the areas.
void seedParkedCarts(Connection& connection, MockSeed& seed, const QString& workingTurnId,
                     const QDateTime& now);

// Amount functions of the occasional expenses, named after their range.
template <int lowest, int highest> [[nodiscard]] double expenseBetween(DemoDraws& random) {
    return lowest + random.fraction() * (highest - lowest);
}

} // namespace brixo
