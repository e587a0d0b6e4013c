/*
 * Computes the visible window of a chart and its pan bar from zoom, pan and data length. Setters
 * clamp and store the state, then signal; window and thumb are derived on each call.
 */
#include "features/dashboard/zoomable_chart_model.h"

#include <algorithm>

namespace brixo {

ZoomableChartModel::ZoomableChartModel(QObject* parent)
    : QObject(parent) {}

void ZoomableChartModel::setDataLength(int length) {
    if (length == m_dataLength)
        return;
    m_dataLength = length;
    // The first data sets the initial zoom; later data keep the user's zoom and pan.
    if (!m_started && length > 0) {
        m_started = true;
        reset();
        return;
    }
    emit changed();
}

// Leaves the current zoom alone; the new count counts at the next reset.
void ZoomableChartModel::setInitialVisiblePoints(int points) {
    if (points == m_initialVisiblePoints)
        return;
    m_initialVisiblePoints = points;
    emit changed();
}

// At least 1, even for no or one point, which keeps the clamps' bounds in order.
double ZoomableChartModel::maxX() const {
    return std::max(double(m_dataLength - 1), 1.0);
}

// With 31 points, zoom 5 and pan 1, 6 units are visible and the window is 24 to 30.
double ZoomableChartModel::minX() const {
    const double visible = maxX() / m_zoom;
    return std::clamp(m_panOffset * (maxX() - visible), 0.0, maxX() - visible);
}

double ZoomableChartModel::endX() const {
    const double visible = maxX() / m_zoom;
    return std::clamp(minX() + visible, visible, maxX());
}

// 7 points span 6 units: 31 points give 30 / 6 = 5.
double ZoomableChartModel::initialZoom() const {
    const double span = std::clamp(double(m_initialVisiblePoints - 1), 1.0, maxX());
    return std::clamp(maxX() / span, minZoom, maxZoom);
}

void ZoomableChartModel::reset() {
    m_zoom = initialZoom();
    m_panOffset = m_zoom > minZoom ? 1.0 : 0.0;
    emit changed();
}

// Doubling zoom 5 at pan 1 caps pan at 0.9: the window 24 to 30 becomes 24.3 to 27.3.
void ZoomableChartModel::setZoom(double requested) {
    const double next = std::clamp(requested, minZoom, maxZoom);
    // Zooming in moves a window that sits at the right end towards the left.
    if (next > m_zoom)
        m_panOffset = std::min(m_panOffset, 1.0 - 1.0 / next);
    m_zoom = next;
    m_panOffset = std::clamp(m_panOffset, 0.0, 1.0);
    emit changed();
}

void ZoomableChartModel::setPan(double requested) {
    m_panOffset = std::clamp(requested, 0.0, 1.0);
    emit changed();
}

void ZoomableChartModel::wheel(double verticalDelta) {
    setZoom(m_zoom * (verticalDelta > 0 ? 0.9 : 1.1));
}

// Dragging right lowers the pan: 20 px take off 0.2.
void ZoomableChartModel::gesture(double scale, double focalDx) {
    m_zoom = std::clamp(m_zoom * scale, minZoom, maxZoom);
    m_panOffset = std::clamp(m_panOffset - focalDx / dragSpan, 0.0, 1.0);
    emit changed();
}

// At zoom 1 the thumb fills the bar, leaving no track to divide by.
void ZoomableChartModel::dragPanBar(double dx) {
    const double track = m_barWidth - thumbWidth();
    if (track > 0)
        setPan(m_panOffset + dx / track);
}

void ZoomableChartModel::setBarWidth(double width) {
    if (width == m_barWidth)
        return;
    m_barWidth = width;
    emit changed();
}

// The inner minimum keeps the bounds valid for bars under 20 px.
double ZoomableChartModel::thumbWidth() const {
    return std::clamp(m_barWidth / m_zoom, std::min(20.0, m_barWidth), m_barWidth);
}

double ZoomableChartModel::thumbX() const {
    return m_panOffset * (m_barWidth - thumbWidth());
}

} // namespace brixo
