#pragma once

#include "features/reports/report_readers.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class ReportFeed;
class ReportProviders;

// A report component's reader of one figure, by its provider name: while active (shown) the figure's
// watch runs, and the shared date range lives as long as the reader. It shows the figure's three states;
// value is the figure as QML reads it (a map of its fields, a list of such maps). QML falls back from a
// missing value with `||`, not `??`: Qt 6.4's compiled `??` takes every list and object for null.
class ReportWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::ReportProviders* providers READ providers WRITE setProviders NOTIFY sourceChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY sourceChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY sourceChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QVariant value READ value NOTIFY changed)

public:
    explicit ReportWatch(QObject* parent = nullptr);
    ~ReportWatch() override;

    [[nodiscard]] ReportProviders* providers() const { return m_providers; }
    void setProviders(ReportProviders* providers);
    [[nodiscard]] QString name() const { return m_name; }
    void setName(const QString& name);
    [[nodiscard]] bool active() const { return m_readers.active(); }
    void setActive(bool active);

    // Until the figure has the value of its current inputs (a new range shows the wait again).
    [[nodiscard]] bool loading() const;
    [[nodiscard]] QString error() const;
    // Settled with a value.
    [[nodiscard]] bool ready() const { return !loading() && error().isEmpty(); }
    [[nodiscard]] QVariant value() const { return m_value; }

signals:
    void sourceChanged();
    void changed();

private:
    void follow();
    void refresh();

    ReportReaders m_readers;
    QPointer<ReportProviders> m_providers;
    QString m_name;
    QPointer<ReportFeed> m_feed;
    QVariant m_value;
};

// The figure of a feed as QML reads it; nothing for a feed of another kind.
[[nodiscard]] QVariant reportValue(const ReportFeed& feed);

} // namespace brixo
