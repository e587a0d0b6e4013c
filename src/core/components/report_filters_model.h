#pragma once

#include "core/components/date_presets.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// What the report filters bar shows for a range at a moment: the bar keeps no range of its own, it shows
// start and end as its caller gives them and asks for new ones through presetStart/presetEnd. An invalid
// date-time is a missing end.
class ReportFiltersModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime start READ start WRITE setStart NOTIFY changed)
    Q_PROPERTY(QDateTime end READ end WRITE setEnd NOTIFY changed)
    // The time of drawing; the bar refreshes it before it shows or applies a preset.
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    Q_PROPERTY(bool hasStart READ hasStart NOTIFY changed)
    Q_PROPERTY(int resolvedPreset READ resolvedPreset NOTIFY changed)
    Q_PROPERTY(QString chipLabel READ chipLabel NOTIFY changed)

public:
    enum Preset { All, Today, ThisWeek, ThisMonth, Custom };
    Q_ENUM(Preset)

    explicit ReportFiltersModel(QObject* parent = nullptr);

    [[nodiscard]] QDateTime start() const { return m_start; }
    void setStart(const QDateTime& start);
    [[nodiscard]] QDateTime end() const { return m_end; }
    void setEnd(const QDateTime& end);
    [[nodiscard]] QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);
    [[nodiscard]] bool hasStart() const { return m_start.isValid(); }
    [[nodiscard]] int resolvedPreset() const;
    [[nodiscard]] QString chipLabel() const;

    Q_INVOKABLE [[nodiscard]] QString presetLabel(int preset) const;
    Q_INVOKABLE [[nodiscard]] QString presetDetail(int preset) const;
    // The range a preset stands for at now (invalid for all and custom).
    Q_INVOKABLE [[nodiscard]] QDateTime presetStart(int preset) const;
    Q_INVOKABLE [[nodiscard]] QDateTime presetEnd(int preset) const;

signals:
    void changed();

private:
    [[nodiscard]] DateRange range() const;

    QDateTime m_start;
    QDateTime m_end;
    QDateTime m_now;
};

} // namespace brixo
