#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The zoom and pan of a line chart whose points sit at x = 0 .. dataLength - 1: the chart shows the window
// from minX to endX. Zoom runs from 1 (everything) to 20; pan from 0 (leftmost) to 1 (rightmost). The state
// is set from the initial zoom when the first data arrives and kept across new data; reset sets it again.
class ZoomableChartModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int dataLength READ dataLength WRITE setDataLength NOTIFY changed)
    Q_PROPERTY(
        int initialVisiblePoints READ initialVisiblePoints WRITE setInitialVisiblePoints NOTIFY changed)
    Q_PROPERTY(double zoom READ zoom NOTIFY changed)
    Q_PROPERTY(double panOffset READ panOffset NOTIFY changed)
    Q_PROPERTY(double maxX READ maxX NOTIFY changed)
    Q_PROPERTY(double minX READ minX NOTIFY changed)
    Q_PROPERTY(double endX READ endX NOTIFY changed)
    Q_PROPERTY(bool zoomed READ zoomed NOTIFY changed)
    Q_PROPERTY(bool canZoomIn READ canZoomIn NOTIFY changed)
    // The pan bar's width, and its thumb: the thumb's width and left edge on it.
    Q_PROPERTY(double barWidth READ barWidth WRITE setBarWidth NOTIFY changed)
    Q_PROPERTY(double thumbWidth READ thumbWidth NOTIFY changed)
    Q_PROPERTY(double thumbX READ thumbX NOTIFY changed)

public:
    static constexpr double minZoom = 1.0;
    static constexpr double maxZoom = 20.0;
    static constexpr double buttonStep = 1.3;
    // Pixels of drag that cross the whole scrollable span.
    static constexpr double dragSpan = 100.0;

    explicit ZoomableChartModel(QObject* parent = nullptr);

    [[nodiscard]] int dataLength() const { return m_dataLength; }
    void setDataLength(int length);
    [[nodiscard]] int initialVisiblePoints() const { return m_initialVisiblePoints; }
    void setInitialVisiblePoints(int points);

    [[nodiscard]] double zoom() const { return m_zoom; }
    [[nodiscard]] double panOffset() const { return m_panOffset; }
    [[nodiscard]] double maxX() const;
    [[nodiscard]] double minX() const;
    [[nodiscard]] double endX() const;
    [[nodiscard]] bool zoomed() const { return m_zoom > minZoom; }
    [[nodiscard]] bool canZoomIn() const { return m_zoom < maxZoom; }

    Q_INVOKABLE void setZoom(double requested);
    Q_INVOKABLE void setPan(double requested);
    Q_INVOKABLE void zoomIn() { setZoom(m_zoom * buttonStep); }
    Q_INVOKABLE void zoomOut() { setZoom(m_zoom / buttonStep); }
    Q_INVOKABLE void reset();
    // A scroll of the wheel: down (positive delta) zooms out, anything else in.
    Q_INVOKABLE void wheel(double verticalDelta);
    // One update of a pinch or drag: the scale since the previous update (the cumulative one, applied on
    // every update, would compound) and the focal point's horizontal move in px.
    Q_INVOKABLE void gesture(double scale, double focalDx);
    // A drag of the pan bar's thumb by dx px.
    Q_INVOKABLE void dragPanBar(double dx);
    [[nodiscard]] double barWidth() const { return m_barWidth; }
    void setBarWidth(double width);
    [[nodiscard]] double thumbWidth() const;
    [[nodiscard]] double thumbX() const;

    [[nodiscard]] double initialZoom() const;

signals:
    void changed();

private:
    int m_dataLength = 0;
    int m_initialVisiblePoints = 7;
    double m_zoom = minZoom;
    double m_panOffset = 0.0;
    double m_barWidth = 0.0;
    bool m_started = false;
};

} // namespace brixo
