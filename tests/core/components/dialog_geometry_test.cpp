/*
 * Pins down the sizing rules of dialogs, popups, grids and tables, and the way an avatar's
 * initials and picture are found. The layout functions take plain widths and heights and return
 * numbers, so no window is needed. The tables put values on both sides of each breakpoint, since a
 * changed comparison shows up just there. The avatar test is the one that touches the disk, inside
 * Qt's test locations.
 */
#include "core/components/avatar_files.h"
#include "core/components/component_geometry.h"
#include "core/components/dialog_geometry.h"
#include "core/components/layout_policy.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace brixo {
namespace {

// The first three fields are the input, the others the geometry expected from it. The radius and
// title size depend on the dialog size alone, the rest on the window.
struct DialogCase {
    DialogSize size;
    double width, height;
    double expectedWidth, expectedSideMargin, expectedMaxHeight;
    int radius, titleSize;
};

// Below 600 the dialog takes 95% of the window and leaves 2.5% on each side: 500 gives 475 and
// 12.5. From 600 on the side margins are 40 and the width is what remains, up to the limit of the
// size: 800 − 80 = 720 for extraLarge, which stops at 900. The height limit is the window less two
// vertical margins: 800 − 48 = 752.
TEST(DialogGeometryTest, WidthMarginsAndLookFollowTheWindow) {
    const DialogCase cases[] = {
        {DialogSize::small, 1000, 800, 400, 40, 752, 12, 18},
        {DialogSize::small, 500, 800, 475, 12.5, 752, 12, 18},
        {DialogSize::small, 599, 700, 599 * 0.95, 599 * 0.025, 652, 12, 18},
        {DialogSize::large, 600, 700, 520, 40, 652, 20, 22},
        {DialogSize::medium, 1200, 900, 500, 40, 852, 16, 20},
        {DialogSize::medium, 560, 900, 532, 14, 852, 16, 20},
        {DialogSize::extraLarge, 2000, 1000, 900, 40, 952, 24, 24},
        {DialogSize::extraLarge, 800, 1000, 720, 40, 952, 24, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << int(c.size) << " at " << c.width << "x" << c.height);
        const auto g = dialogGeometry(c.size, c.width, c.height);
        EXPECT_DOUBLE_EQ(g.width, c.expectedWidth);
        EXPECT_DOUBLE_EQ(g.sideMargin, c.expectedSideMargin);
        EXPECT_DOUBLE_EQ(g.maxHeight, c.expectedMaxHeight);
        EXPECT_DOUBLE_EQ(g.verticalMargin, 24);
        EXPECT_EQ(g.cornerRadius, c.radius);
        EXPECT_EQ(g.titleFontSize, c.titleSize);
    }
}

TEST(DialogGeometryTest, AppDialogIsLargeFromTheCompactBreakpoint) {
    EXPECT_EQ(appDialogSize(599), DialogSize::small);
    EXPECT_EQ(appDialogSize(600), DialogSize::large);
    EXPECT_DOUBLE_EQ(dialogGeometry(appDialogSize(600), 600, 800).width, 520);
}

// The limit is the height less 200, but at least 120, and then no more than the parent: 300 gives
// 100 and is raised to 120. The parent is applied last, so a parent of 80 wins over the minimum of
// 120.
TEST(DialogGeometryTest, ScrollableBodyHeightLimit) {
    constexpr auto any = std::nullopt;
    const struct {
        double height;
        std::optional<double> parent;
        double expected;
    } cases[] = {
        {1000, any, 800}, {1500, any, 1300}, {300, any, 120}, {2000, 300, 300}, {1000, 900, 800},
        {400, any, 200},  {133, any, 120},   {100, any, 120}, {50, 80, 80},     {1333.4, any, 1133.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "H " << c.height);
        EXPECT_DOUBLE_EQ(scrollableMaxHeight(c.height, c.parent), c.expected);
    }
}

TEST(DialogGeometryTest, RangeDialogLimits) {
    EXPECT_DOUBLE_EQ(rangeDialogGeometry(600).maxWidth, 560);
    EXPECT_DOUBLE_EQ(rangeDialogGeometry(500).maxWidth, 460);
    EXPECT_DOUBLE_EQ(rangeDialogGeometry(500).maxHeight, 560);
}

// Rows are filled in order and the last takes the remainder: five tiles at three to a row give 3
// and 2. No tiles give no rows, rather than one row of size 0.
TEST(LayoutPolicyTest, KpiRowsByWidth) {
    EXPECT_EQ(kpiRowSizes(5, 800), (QList<int>{3, 2}));
    EXPECT_EQ(kpiRowSizes(5, 1024), (QList<int>{5}));
    EXPECT_EQ(kpiRowSizes(5, 599), (QList<int>{2, 2, 1}));
    EXPECT_EQ(kpiRowSizes(6, 600), (QList<int>{3, 3}));
    EXPECT_TRUE(kpiRowSizes(0, 1200).isEmpty());
}

TEST(LayoutPolicyTest, WidthThresholds) {
    EXPECT_TRUE(floatingButtonExtended(600));
    EXPECT_FALSE(floatingButtonExtended(599));
    EXPECT_TRUE(filtersBarFull(600));
    EXPECT_FALSE(filtersBarFull(599.5));
    // Comparisons with NaN are false, so the rule has to be "not below 600". Written as "at least
    // 600" it would give the reduced bar for an unknown width.
    EXPECT_TRUE(filtersBarFull(std::numeric_limits<double>::quiet_NaN()));
}

// The popup goes to the side of the box with more room, and to the right on a tie: 187 to 213 in a
// window of 400 leaves 187 on both sides. Its width is that room less 16, kept between 200 and
// 280: a box at 240 in a window of 500 has 240 on its left, which gives 224. Without a box it
// opens to the right at full width.
TEST(LayoutPolicyTest, InfoPopupPlacement) {
    const struct {
        std::optional<QRectF> box;
        double window;
        bool toRight;
        double width;
    } cases[] = {
        {std::nullopt, 400, true, 280},
        {QRectF(574, 10, 26, 26), 1200, true, 280},
        {QRectF(700, 10, 26, 26), 776, false, 280},
        {QRectF(240, 10, 26, 26), 500, false, 224},
        {QRectF(187, 10, 26, 26), 400, true, 200},
        {QRectF(100, 10, 26, 26), 300, true, 200},
        {QRectF(5, 10, 26, 26), 200, true, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.window);
        const auto placement = infoPopupPlacement(c.box, c.window);
        EXPECT_EQ(placement.toRight, c.toRight);
        EXPECT_DOUBLE_EQ(placement.width, c.width);
    }
}

// Columns and gaps change at different widths: the gap grows from 16 to 24 at 600, in the middle
// of the three-column range.
TEST(LayoutPolicyTest, ItemGridColumnsAndGaps) {
    const struct {
        double width;
        int columns;
        double spacing;
    } cases[] = {{349, 1, 16}, {350, 2, 16}, {499, 2, 16},  {500, 3, 16},  {599, 3, 16},  {600, 3, 24},
                 {799, 3, 24}, {800, 4, 24}, {1099, 4, 24}, {1100, 5, 24}, {1399, 5, 24}, {1400, 6, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        EXPECT_EQ(itemGridLayout(c.width).columns, c.columns);
        EXPECT_DOUBLE_EQ(itemGridLayout(c.width).spacing, c.spacing);
    }
}

// The bases act as proportions when there is room: 1000 − 60 = 940 shared over 400 gives 235, 470
// and 235. When there is not, they stay as they are and the table becomes wider than its space. A
// base under 60 is raised to 60 first.
TEST(LayoutPolicyTest, TableColumnsStretchToFillTheWidth) {
    const QList<double> bases{100, 200, 100};
    const auto widths = tableColumnWidths(bases, 1000);
    // Fixed part: two 4-pixel gaps and the 52-pixel export slot.
    EXPECT_DOUBLE_EQ(tableFixedWidth(3), 60);
    EXPECT_DOUBLE_EQ(widths[0] + widths[1] + widths[2] + 60, 1000);
    EXPECT_DOUBLE_EQ(widths[1], 2 * widths[0]);
    EXPECT_EQ(tableColumnWidths(bases, 300), bases);
    EXPECT_EQ(tableColumnWidths({40, 120}, 100), (QList<double>{60, 120}));
    EXPECT_DOUBLE_EQ(tableFixedWidth(1), 52);
}

// The change is added to the base width and the sum is held between 60 and 500: 120 − 100 = 20
// becomes 60, and 450 + 100 = 550 becomes 500.
TEST(LayoutPolicyTest, ResizeKeepsBaseWidthsWithinBounds) {
    EXPECT_DOUBLE_EQ(resizedColumnWidth(120, 30), 150);
    EXPECT_DOUBLE_EQ(resizedColumnWidth(120, -100), 60);
    EXPECT_DOUBLE_EQ(resizedColumnWidth(450, 100), 500);
}

TEST(UserAvatarTest, InitialsAndPictureSource) {
    const ComponentGeometry geometry;
    struct Case {
        const char* name;
        const char* initials;
    };
    // Only the first two words count, so López adds no letter. Outer spaces are ignored, and an
    // empty name gives empty initials.
    for (const Case& c : {Case{"Ana María López", "AM"}, Case{"  luis ", "L"}, Case{"", ""}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(geometry.initials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials));
    }
    EXPECT_TRUE(geometry.avatarSource(QStringLiteral("/no/such/avatar.png")).isEmpty());
    EXPECT_TRUE(geometry.avatarSource(QString()).isEmpty());
    // Only a file of that name in this PC's avatars folder is opened, whatever folder the value names.
    QStandardPaths::setTestModeEnabled(true);
    // QTemporaryFile does not create folders, so the path must exist before the picture is opened.
    // Test mode is switched on beforehand because it changes where QStandardPaths points.
    ASSERT_TRUE(QDir().mkpath(avatarsFolder()));
    QTemporaryFile picture(QDir(avatarsFolder()).filePath(QStringLiteral("user_XXXXXX.png")));
    ASSERT_TRUE(picture.open());
    const QString name = QFileInfo(picture.fileName()).fileName();
    // The stored value may come from another PC, so the backslash must count as a separator on
    // whatever platform the test runs. Only the last part is looked up.
    EXPECT_EQ(geometry.avatarSource(QStringLiteral("C:\\old\\pc\\") + name),
              QUrl::fromLocalFile(picture.fileName()));
    // This file exists and can be read, so the empty result comes from its place outside the
    // avatars folder and not from a missing file.
    QTemporaryFile outside;
    ASSERT_TRUE(outside.open());
    EXPECT_TRUE(geometry.avatarSource(outside.fileName()).isEmpty());
}

} // namespace
} // namespace brixo
