/*
 * Turns a creation time into a short age text and keeps one shared clock reading for it. acquire()
 * and release() count the holders: the first refreshes the reading and starts the timer, the last
 * stops it. describe() measures against the reading of the last tick, so texts asked for between
 * two ticks agree.
 */
#include "features/comandas/elapsed_ticker.h"

#include "core/services/timer_durations.h"

#include <QQmlEngine>

namespace brixo {

ElapsedText formatElapsed(const QDateTime& createdAt, const QDateTime& now) {
    // Units are cut, not rounded: 899 seconds are 14 minutes and not late, 900 are 15 and late.
    const qint64 seconds = createdAt.secsTo(now);
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const bool late = minutes > 14;
    if (minutes < 1)
        return {QStringLiteral("ahora"), false};
    if (hours < 1)
        return {QStringLiteral("hace %1 min").arg(minutes), late};
    if (hours < 24)
        return {QStringLiteral("hace %1 h").arg(hours), late};
    return {createdAt.toString(QStringLiteral("dd/MM HH:mm")), late};
}

ElapsedTicker::ElapsedTicker()
    : m_now(QDateTime::currentDateTime()) {
    connect(&m_timer, &QTimer::timeout, this, &ElapsedTicker::tick);
}

ElapsedTicker* ElapsedTicker::instance() {
    static ElapsedTicker* ticker = new ElapsedTicker;
    return ticker;
}

ElapsedTicker* ElapsedTicker::create(QQmlEngine*, QJSEngine*) {
    auto* ticker = instance();
    // An engine may delete a singleton it owns, while instance() goes on handing out this same
    // pointer.
    QQmlEngine::setObjectOwnership(ticker, QQmlEngine::CppOwnership);
    return ticker;
}

void ElapsedTicker::acquire() {
    if (m_holders++ > 0)
        return;
    // The timer first fires after a full interval, so the reading is refreshed by hand here.
    tick();
    m_timer.start(timerDurations().comandaElapsedTick);
    emit runningChanged();
}

void ElapsedTicker::release() {
    // The zero test comes first, so an extra release() cannot take the count below 0.
    if (m_holders == 0 || --m_holders > 0)
        return;
    m_timer.stop();
    emit runningChanged();
}

QVariantMap ElapsedTicker::describe(const QDateTime& createdAt) const {
    const ElapsedText elapsed = formatElapsed(createdAt, m_now);
    return {{QStringLiteral("text"), elapsed.text}, {QStringLiteral("late"), elapsed.late}};
}

void ElapsedTicker::tick() {
    m_now = QDateTime::currentDateTime();
    emit ticked();
}

} // namespace brixo
