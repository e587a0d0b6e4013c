#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// A dialog's day picker: the shown month and the chosen day, from 1 January 2000 to 1 January 2100.
class DayPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDate selected READ selected NOTIFY selectionChanged)
    Q_PROPERTY(int year READ year NOTIFY monthChanged)
    // 0 for January, as QML's MonthGrid counts.
    Q_PROPERTY(int month READ month NOTIFY monthChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY monthChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY monthChanged)

public:
    explicit DayPickerModel(QObject* parent = nullptr);

    [[nodiscard]] static QDate firstDay() { return {2000, 1, 1}; }
    [[nodiscard]] static QDate lastDay() { return {2100, 1, 1}; }

    [[nodiscard]] QDate selected() const { return m_selected; }
    [[nodiscard]] int year() const { return m_shown.year(); }
    [[nodiscard]] int month() const { return m_shown.month() - 1; }
    [[nodiscard]] bool canGoBack() const;
    [[nodiscard]] bool canGoForward() const;

    // Starts on the field's date, or today when it has none (an invalid moment), held within the bounds.
    Q_INVOKABLE void reset(const QDateTime& current);
    [[nodiscard]] bool selectable(QDate day) const;
    void pick(QDate day);
    // The same for QML's calendar cells, which count months from 0; QDate would cross as a UTC moment.
    Q_INVOKABLE void pickDay(int year, int month, int day) { pick(QDate(year, month + 1, day)); }
    Q_INVOKABLE [[nodiscard]] bool daySelectable(int year, int month, int day) const {
        return selectable(QDate(year, month + 1, day));
    }
    Q_INVOKABLE [[nodiscard]] bool isSelected(int year, int month, int day) const {
        return m_selected == QDate(year, month + 1, day);
    }
    // The chosen day as stored: its local midnight.
    Q_INVOKABLE [[nodiscard]] QDateTime pickedMoment() const;
    Q_INVOKABLE void showPreviousMonth();
    Q_INVOKABLE void showNextMonth();

signals:
    void selectionChanged();
    void monthChanged();

private:
    void show(QDate month);

    QDate m_selected;
    QDate m_shown;
};

} // namespace brixo
