/*
 * Checks the arithmetic behind the zoomable charts, and the texts beside them, without any window.
 * Each ZoomCase applies one input to a freshly filled model and states the whole resulting state.
 * The visible range follows from zoom and pan: with a span of days - 1, the window is span / zoom
 * wide and starts at pan * (span - window). Separate tests cover the pan bar's geometry and the
 * formatting of stock figures and tooltips.
 */
#include "features/dashboard/dashboard_formats.h"
#include "features/dashboard/zoomable_chart_model.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// One row of the table: the number of days loaded, an optional input, and the state expected
// afterwards. Pan runs from 0 (oldest days) to 1 (newest).
struct ZoomCase {
    const char* name;
    int days;
    std::function<void(ZoomableChartModel&)> act;
    double zoom;
    double pan;
    double minX;
    double endX;
    bool canZoomIn;
    bool zoomed; // zoom-out, fit, pan bar and reset badge
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ZoomCase's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const ZoomCase& c, std::ostream* out) {
    *out << c.name;
}

class ZoomableChartModelTest : public testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomableChartModelTest, StateAfterTheInput) {
    const ZoomCase& c = GetParam();
    ZoomableChartModel model;
    model.setBarWidth(300);
    model.setDataLength(c.days);
    // An empty act means the case checks the state straight after loading.
    if (c.act)
        c.act(model);
    EXPECT_NEAR(model.zoom(), c.zoom, 0.001);
    EXPECT_NEAR(model.panOffset(), c.pan, 0.001);
    EXPECT_NEAR(model.minX(), c.minX, 0.001);
    EXPECT_NEAR(model.endX(), c.endX, 0.001);
    EXPECT_EQ(model.canZoomIn(), c.canZoomIn);
    EXPECT_EQ(model.zoomed(), c.zoomed);
}

// For thirty days the span is 29 and the zoom 29 / 6, so the window is 6 wide and, at pan 1, runs
// from 23 to 29. In the wheel cases a positive delta zooms out, while a negative one or 0
// multiplies the zoom by 1.1.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ZoomableChartModelTest,
    testing::Values(
        ZoomCase{"thirty days show the last seven", 30, nullptr, 29.0 / 6, 1, 23, 29, true, true},
        ZoomCase{"five days show everything", 5, nullptr, 1, 0, 0, 4, true, false},
        ZoomCase{"one day sits at 0 of a 0 to 1 axis", 1, nullptr, 1, 0, 0, 1, true, false},
        ZoomCase{"zoom in near the limit stops at 20", 30,
                 [](ZoomableChartModel& m) {
                     // The expected pan is 1 - 1 / 19.5, about 0.949, already reached here; the
                     // step to 20 leaves it alone, as it is below 1 - 1 / 20 = 0.95.
                     m.setZoom(19.5);
                     m.zoomIn();
                 },
                 20, 1 - 1 / 19.5, (1 - 1 / 19.5) * 27.55, (1 - 1 / 19.5) * 27.55 + 1.45, false, true},
        ZoomCase{"zooming in moves a right-hand window left", 30,
                 [](ZoomableChartModel& m) {
                     m.setZoom(2);
                     m.setPan(1);
                     // The zoom becomes 2 * 1.3 = 2.6 and the pan drops from 1 to 1 - 1 / 2.6,
                     // about 0.615.
                     m.zoomIn();
                 },
                 2.6, 1 - 1 / 2.6, (1 - 1 / 2.6) * (29 - 29 / 2.6), (1 - 1 / 2.6) * (29 - 29 / 2.6) + 29 / 2.6,
                 true, true},
        ZoomCase{"zoom out below 1 stays 1", 30,
                 [](ZoomableChartModel& m) {
                     m.setZoom(1.2);
                     // The pan stays 1, yet the range is the full 0 to 29, since at zoom 1 there
                     // is no room to move.
                     m.zoomOut();
                 },
                 1, 1, 0, 29, true, false},
        ZoomCase{"wheel down at zoom 1 stays", 5, [](ZoomableChartModel& m) { m.wheel(120); }, 1, 0, 0, 4, true,
                 false},
        ZoomCase{"wheel up zooms in", 5, [](ZoomableChartModel& m) { m.wheel(-120); }, 1.1, 0, 0, 4 / 1.1, true,
                 true},
        ZoomCase{"a horizontal-only scroll zooms in", 5, [](ZoomableChartModel& m) { m.wheel(0); }, 1.1, 0, 0,
                 4 / 1.1, true, true},
        ZoomCase{"a 50 px drag right shows earlier points", 30,
                 [](ZoomableChartModel& m) { m.gesture(1, 50); }, 29.0 / 6, 0.5, 11.5, 17.5, true, true},
        ZoomCase{"a pinch scales the zoom", 30, [](ZoomableChartModel& m) { m.gesture(10, 0); }, 20, 1, 27.55, 29,
                 false, true},
        ZoomCase{"reset after zooming", 30,
                 [](ZoomableChartModel& m) {
                     m.setZoom(12);
                     m.setPan(0.2);
                     m.reset();
                 },
                 29.0 / 6, 1, 23, 29, true, true},
        ZoomCase{"new data keep the zoom and pan", 30,
                 [](ZoomableChartModel& m) {
                     m.setZoom(2);
                     m.setPan(0);
                     // The span grows to 30, so zoom 2 at pan 0 shows 0 to 15 instead of jumping
                     // back to the last seven days.
                     m.setDataLength(31);
                 },
                 2, 0, 0, 15, true, true}));

TEST(ZoomableChartModelPanBarTest, TheThumbIsTheBarOverTheZoomWithinTwentyPixelsAndTheBar) {
    ZoomableChartModel model;
    model.setBarWidth(300);
    model.setDataLength(30);
    const struct {
        double zoom;
        double width;
    } cases[] = {{1, 300}, {2, 150}, {20, 20}};
    // At zoom 20 the plain quotient would be 15 pixels, so the minimum of 20 applies. The loop
    // leaves the zoom at 20, which the checks below depend on.
    for (const auto& c : cases) {
        model.setZoom(c.zoom);
        EXPECT_DOUBLE_EQ(model.thumbWidth(), c.width) << c.zoom;
    }
    // The thumb can travel 300 - 20 = 280 pixels: pan 0.5 puts it at 140, and dragging by 56 adds
    // 56 / 280 = 0.2.
    model.setPan(0.5);
    EXPECT_DOUBLE_EQ(model.thumbX(), 140);
    model.dragPanBar(56);
    EXPECT_DOUBLE_EQ(model.panOffset(), 0.7);
    // A bar narrower than the minimum caps the thumb at the bar's own width.
    model.setBarWidth(10);
    EXPECT_DOUBLE_EQ(model.thumbWidth(), 10);
}

// Whole stock figures have no decimals and others get two, so 0.333 becomes "0.33". Tooltip dates
// are day/month/year without leading zeros.
TEST(DashboardFormatsTest, StockFiguresAndChartTooltips) {
    const struct {
        double stock;
        const char* text;
    } stocks[] = {{0, "0"}, {5, "5"}, {1.5, "1.50"}, {2, "2"}, {2.5, "2.50"}, {0.333, "0.33"}};
    for (const auto& s : stocks)
        EXPECT_EQ(DashboardFormats::formatStock(s.stock), s.text) << s.stock;
    EXPECT_EQ(DashboardFormats::tooltipText(QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 987.5), "5/3/2026\n$987.50");
    EXPECT_EQ(DashboardFormats::tooltipText(QDateTime(QDate(2026, 12, 31), QTime(0, 0)), 1234.5),
              "31/12/2026\n$1,234.50");
}

} // namespace
} // namespace brixo
