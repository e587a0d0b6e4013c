#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The calendar range picker's state: the shown month and the picked days. The first tap picks the start;
// the next picks the end, or starts over when it falls before the start. Days outside minimum..maximum
// cannot be picked.
class DateRangePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDate start READ start NOTIFY selectionChanged)
    Q_PROPERTY(QDate end READ end NOTIFY selectionChanged)
    Q_PROPERTY(bool complete READ complete NOTIFY selectionChanged)
    Q_PROPERTY(QDate minimum READ minimum WRITE setMinimum NOTIFY boundsChanged)
    Q_PROPERTY(QDate maximum READ maximum WRITE setMaximum NOTIFY boundsChanged)
    Q_PROPERTY(int year READ year NOTIFY monthChanged)
    // 0 for January, as QML's MonthGrid counts.
    Q_PROPERTY(int month READ month NOTIFY monthChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY monthChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY monthChanged)

public:
    explicit DateRangePickerModel(QObject* parent = nullptr);

    [[nodiscard]] QDate start() const { return m_start; }
    [[nodiscard]] QDate end() const { return m_end; }
    [[nodiscard]] bool complete() const { return m_start.isValid() && m_end.isValid(); }
    [[nodiscard]] QDate minimum() const { return m_minimum; }
    void setMinimum(QDate minimum);
    [[nodiscard]] QDate maximum() const { return m_maximum; }
    void setMaximum(QDate maximum);
    [[nodiscard]] int year() const { return m_shown.year(); }
    [[nodiscard]] int month() const { return m_shown.month() - 1; }
    [[nodiscard]] bool canGoBack() const;
    [[nodiscard]] bool canGoForward() const;

    // Starts on a range (an invalid start: no selection) and shows its first month, else the maximum's.
    Q_INVOKABLE void reset(QDate start, QDate end);
    Q_INVOKABLE void pick(QDate day);
    Q_INVOKABLE [[nodiscard]] bool selectable(QDate day) const;
    Q_INVOKABLE [[nodiscard]] bool inRange(QDate day) const;
    // The same for QML's calendar cells, which count months from 0; QDate would cross as a UTC moment.
    Q_INVOKABLE void pickDay(int year, int month, int day) { pick(QDate(year, month + 1, day)); }
    Q_INVOKABLE [[nodiscard]] bool daySelectable(int year, int month, int day) const {
        return selectable(QDate(year, month + 1, day));
    }
    Q_INVOKABLE [[nodiscard]] bool dayInRange(int year, int month, int day) const {
        return inRange(QDate(year, month + 1, day));
    }
    // Starts from moments of QML (an invalid start: no selection), with today as the last day.
    Q_INVOKABLE void resetMoments(const QDateTime& start, const QDateTime& end) {
        setMaximum(QDate::currentDate());
        reset(start.date(), end.date());
    }
    // What a confirmed pick hands on: both ends at the start of their days.
    Q_INVOKABLE [[nodiscard]] QDateTime startMoment() const { return m_start.startOfDay(); }
    Q_INVOKABLE [[nodiscard]] QDateTime endMoment() const { return m_end.startOfDay(); }
    Q_INVOKABLE void showPreviousMonth();
    Q_INVOKABLE void showNextMonth();

signals:
    void selectionChanged();
    void boundsChanged();
    void monthChanged();

private:
    void show(QDate month);

    QDate m_start;
    QDate m_end;
    QDate m_minimum{2020, 1, 1};
    QDate m_maximum;
    QDate m_shown;
};

} // namespace brixo
