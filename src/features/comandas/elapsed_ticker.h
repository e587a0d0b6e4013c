#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>

class QQmlEngine;
class QJSEngine;

namespace brixo {

struct ElapsedText {
    QString text;
    bool late = false;
    friend bool operator==(const ElapsedText&, const ElapsedText&) = default;
};

// The time since a comanda was made, on this PC's clock, in whole units: "ahora", "hace N min", "hace N h",
// then the day and time. Late from 15 minutes; a time ahead of the clock is "ahora" and not late.
[[nodiscard]] ElapsedText formatElapsed(const QDateTime& createdAt, const QDateTime& now);

// The one periodic tick of every elapsed badge on screen. It runs only while at least one badge holds it,
// so a board that is not shown costs nothing.
class ElapsedTicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QDateTime now READ now NOTIFY ticked)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    [[nodiscard]] static ElapsedTicker* instance();
    [[nodiscard]] static ElapsedTicker* create(QQmlEngine*, QJSEngine*);

    [[nodiscard]] QDateTime now() const { return m_now; }
    [[nodiscard]] bool running() const { return m_timer.isActive(); }
    [[nodiscard]] std::chrono::milliseconds interval() const { return m_timer.intervalAsDuration(); }

    Q_INVOKABLE void acquire();
    Q_INVOKABLE void release();
    // {text, late} of formatElapsed at the last tick.
    Q_INVOKABLE [[nodiscard]] QVariantMap describe(const QDateTime& createdAt) const;

signals:
    void ticked();
    void runningChanged();

private:
    ElapsedTicker();
    void tick();

    QTimer m_timer;
    QDateTime m_now;
    int m_holders = 0;
};

} // namespace brixo
