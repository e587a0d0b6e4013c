#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace brixo {

struct ProjectionSeries;

// A projection chart's series for its horizon, from the projection as a report watch gives it.
class ProjectionChartModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant projection READ projection WRITE setProjection NOTIFY inputsChanged)
    Q_PROPERTY(int days READ days WRITE setDays NOTIFY inputsChanged)
    // Whether there are two days with sales to draw from.
    Q_PROPERTY(bool enough READ enough NOTIFY seriesChanged)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY seriesChanged)
    Q_PROPERTY(int history READ history NOTIFY seriesChanged)
    Q_PROPERTY(double largest READ largest NOTIFY seriesChanged)
    // Points {x, y}: the real sales at their index, and the fitted line wherever it has a value.
    Q_PROPERTY(QVariantList actualPoints READ actualPoints NOTIFY seriesChanged)
    Q_PROPERTY(QVariantList projectedPoints READ projectedPoints NOTIFY seriesChanged)
    Q_PROPERTY(double lastProjected READ lastProjected NOTIFY seriesChanged)
    // 1 rising, -1 falling, 0 flat.
    Q_PROPERTY(int trend READ trend NOTIFY seriesChanged)
    Q_PROPERTY(QString trendWord READ trendWord NOTIFY seriesChanged)
    Q_PROPERTY(QString rSquaredText READ rSquaredText NOTIFY seriesChanged)

public:
    explicit ProjectionChartModel(QObject* parent = nullptr);
    ~ProjectionChartModel() override;

    [[nodiscard]] QVariant projection() const { return m_projection; }
    void setProjection(const QVariant& projection);
    [[nodiscard]] int days() const { return m_days; }
    void setDays(int days);

    [[nodiscard]] bool enough() const;
    [[nodiscard]] int entryCount() const;
    [[nodiscard]] int history() const;
    [[nodiscard]] double largest() const;
    [[nodiscard]] QVariantList actualPoints() const;
    [[nodiscard]] QVariantList projectedPoints() const;
    [[nodiscard]] double lastProjected() const;
    [[nodiscard]] int trend() const;
    [[nodiscard]] QString trendWord() const;
    [[nodiscard]] QString rSquaredText() const;

    // Day/month of the entry, a line break, "Proyectado: $…" or "Real: $…".
    Q_INVOKABLE [[nodiscard]] QString tooltipText(int index, bool projectedLine) const;
    // The bottom label at x: the entry's day/month, or nothing outside the entries.
    Q_INVOKABLE [[nodiscard]] QString bottomLabel(double x) const;

signals:
    void inputsChanged();
    void seriesChanged();

private:
    void rebuild();

    QVariant m_projection;
    int m_days = 1;
    std::unique_ptr<ProjectionSeries> m_series;
};

} // namespace brixo
