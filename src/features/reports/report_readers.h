#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <utility>
#include <vector>

namespace brixo {

class ReportFeed;
class ReportProviders;

// What one report view reads: while the view is shown (active) it holds a reader of each named feed, so
// their watches run; hidden, the feeds keep their values and stop watching. It holds the shared date range
// for as long as it lives.
class ReportReaders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/reports/report_providers.h")
    Q_PROPERTY(brixo::ReportProviders* providers READ providers WRITE setProviders NOTIFY providersChanged)
    Q_PROPERTY(QStringList names READ names WRITE setNames NOTIFY namesChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    using QObject::QObject;
    ~ReportReaders() override;

    [[nodiscard]] ReportProviders* providers() const { return m_providers; }
    void setProviders(ReportProviders* providers);
    [[nodiscard]] QStringList names() const { return m_names; }
    void setNames(const QStringList& names);
    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void providersChanged();
    void namesChanged();
    void activeChanged();

private:
    void acquireAll();
    void releaseAll();
    void holdRange(bool hold);

    QPointer<ReportProviders> m_providers;
    QStringList m_names;
    bool m_active = true;
    std::vector<QPointer<ReportFeed>> m_held;
};

} // namespace brixo
