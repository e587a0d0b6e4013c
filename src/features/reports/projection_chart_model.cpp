/*
 * Feeds a QML chart from two inputs, a projection held as a variant and a number of days ahead.
 * Changing either one runs rebuild, which unpacks the variant, has projectionSeries compute the
 * drawable entries and stores the result or null. The getters read that stored series and fall
 * back to zero, an empty list or flat when it is null, so QML can bind to them before there is
 * enough data.
 */
#include "features/reports/projection_chart_model.h"

#include "features/reports/projection_series.h"
#include "features/reports/report_line_axes.h"
#include "features/reports/report_rules.h"

#include <QPointF>
#include <QVariantMap>

namespace brixo {
namespace {

// Missing keys and an empty variant turn into zeros and no points, which projectionSeries then
// answers with no series.
SalesProjection fromVariant(const QVariant& value) {
    const QVariantMap map = value.toMap();
    SalesProjection projection;
    projection.slope = map.value("slope").toDouble();
    projection.intercept = map.value("intercept").toDouble();
    projection.rSquared = map.value("rSquared").toDouble();
    for (const QVariant& item : map.value("points").toList()) {
        const QVariantMap point = item.toMap();
        const QVariant projected = point.value("projected");
        projection.points.push_back({point.value("date").toDateTime(), point.value("actual").toDouble(),
                                     projected.isValid() && !projected.isNull() ? std::optional(projected.toDouble())
                                                                                : std::nullopt});
    }
    return projection;
}

} // namespace

ProjectionChartModel::ProjectionChartModel(QObject* parent)
    : QObject(parent) {}

// Defined here because the header only forward-declares ProjectionSeries, and unique_ptr needs the
// complete type to delete it.
ProjectionChartModel::~ProjectionChartModel() = default;

// Unlike setDays, this does not compare with the old value, so each assignment rebuilds the
// series.
void ProjectionChartModel::setProjection(const QVariant& projection) {
    m_projection = projection;
    emit inputsChanged();
    rebuild();
}

void ProjectionChartModel::setDays(int days) {
    if (m_days == days)
        return;
    m_days = days;
    emit inputsChanged();
    rebuild();
}

// Replaces the whole series and emits seriesChanged even when the outcome is the same, as the
// derived properties all share that one signal.
void ProjectionChartModel::rebuild() {
    std::optional<ProjectionSeries> series = projectionSeries(fromVariant(m_projection), m_days);
    m_series = series ? std::make_unique<ProjectionSeries>(std::move(*series)) : nullptr;
    emit seriesChanged();
}

bool ProjectionChartModel::enough() const {
    return m_series != nullptr;
}

int ProjectionChartModel::entryCount() const {
    return m_series ? int(m_series->entries.size()) : 0;
}

int ProjectionChartModel::history() const {
    return m_series ? m_series->history : 0;
}

double ProjectionChartModel::largest() const {
    return m_series ? m_series->largest : 0.0;
}

QVariantList ProjectionChartModel::actualPoints() const {
    QVariantList points;
    if (!m_series)
        return points;
    // The days ahead carry an actual of 0, so this test ends the line at the last real day: with 5
    // days of history the last point has x 4.
    for (int i = 0; i < int(m_series->entries.size()); ++i)
        if (m_series->entries[size_t(i)].actual > 0)
            points.append(QPointF(i, m_series->entries[size_t(i)].actual));
    return points;
}

QVariantList ProjectionChartModel::projectedPoints() const {
    QVariantList points;
    if (!m_series)
        return points;
    for (int i = 0; i < int(m_series->entries.size()); ++i)
        if (const auto projected = m_series->entries[size_t(i)].projected)
            points.append(QPointF(i, *projected));
    return points;
}

double ProjectionChartModel::lastProjected() const {
    return m_series ? m_series->lastProjected : 0.0;
}

int ProjectionChartModel::trend() const {
    switch (salesTrend(m_series ? m_series->slope : 0.0)) {
    case SalesTrend::rising:
        return 1;
    case SalesTrend::falling:
        return -1;
    case SalesTrend::flat:
        break;
    }
    return 0;
}

QString ProjectionChartModel::trendWord() const {
    return salesTrendWord(salesTrend(m_series ? m_series->slope : 0.0));
}

QString ProjectionChartModel::rSquaredText() const {
    return QString::number(m_series ? m_series->rSquared : 0.0, 'f', 2);
}

QString ProjectionChartModel::tooltipText(int index, bool projectedLine) const {
    // The index comes from QML and is checked before it reaches the vector; an index outside the
    // entries gives an empty text.
    if (!m_series || index < 0 || index >= int(m_series->entries.size()))
        return {};
    const ProjectionPoint& entry = m_series->entries[size_t(index)];
    const double value = projectedLine ? entry.projected.value_or(0.0) : entry.actual;
    return dayMonth(entry.date) + QLatin1Char('\n') +
           (projectedLine ? QStringLiteral("Proyectado: ") : QStringLiteral("Real: ")) + ReportRules::money(value);
}

QString ProjectionChartModel::bottomLabel(double x) const {
    std::vector<QDateTime> dates;
    if (m_series)
        for (const ProjectionPoint& entry : m_series->entries)
            dates.push_back(entry.date);
    // The qualifier is needed because the member of the same name hides the free function.
    return brixo::bottomLabel(dates, x);
}

} // namespace brixo
