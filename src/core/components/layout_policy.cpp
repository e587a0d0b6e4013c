/*
 * Works out layout figures from a width: how tiles are split into rows, which form filters and
 * buttons take, where an info popup goes, and how wide grid and table columns are. The functions
 * keep no state and depend on their arguments and fixed limits alone. Limits are mostly inclusive
 * from below, so a width equal to a breakpoint already gets the wider layout.
 */
#include "core/components/layout_policy.h"

#include "core/components/breakpoints.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace brixo {
namespace {

constexpr double infoCardWidth = 280;
// The card plus a gap of 16, so a side needs 296 to take the card at full width.
constexpr double infoRoomNeeded = infoCardWidth + 16;

} // namespace

QList<int> kpiRowSizes(int tileCount, double width) {
    const int perRow = width >= breakpoints::expanded  ? std::max(tileCount, 1)
                       : width >= breakpoints::compact ? 3
                                                       : 2;
    QList<int> rows;
    // The last row takes what is left: 7 tiles at three per row give 3, 3, 1. A count of zero
    // gives no rows.
    for (int left = tileCount; left > 0; left -= perRow)
        rows.append(std::min(left, perRow));
    return rows;
}

QList<int> expenseKpiRowSizes(double width) {
    // The braces list row sizes, so this is one row of four tiles or two rows of two.
    return width >= breakpoints::compact ? QList<int>{4} : QList<int>{2, 2};
}

QList<int> transactionKpiRowSizes(int cardCount, double width) {
    if (width >= breakpoints::expanded)
        return {cardCount};
    QList<int> rows = width >= breakpoints::compact ? QList<int>{3} : QList<int>{2, 2};
    const int placed = width >= breakpoints::compact ? 3 : 4;
    // Cards beyond the fixed first rows share one extra row: 5 cards give 3, 2 at medium width and
    // 2, 2, 1 when narrow.
    if (cardCount > placed)
        rows.append(cardCount - placed);
    return rows;
}

bool floatingButtonExtended(double width) {
    return width >= breakpoints::compact;
}

bool filtersBarFull(double width) {
    // A NaN width counts as wide. It needs its own test because comparing NaN with the breakpoint
    // is false.
    return std::isnan(width) || width >= breakpoints::compact;
}

bool filterToggleIsChip(double windowWidth) {
    return windowWidth >= breakpoints::compact;
}

bool filterPanelOneRow(double panelWidth) {
    return panelWidth >= breakpoints::expanded;
}

InfoPopupPlacement infoPopupPlacement(std::optional<QRectF> iconBox, double windowWidth) {
    if (!iconBox)
        return {};
    const double right = windowWidth - iconBox->right();
    const double left = iconBox->left();
    if (right >= infoRoomNeeded)
        return {true, infoCardWidth};
    if (left >= infoRoomNeeded)
        return {false, infoCardWidth};
    // Neither side has full room, so the wider one is used, the right one on a tie. With a window
    // of 500 and an icon from 230 to 250, the right has 250 and the card gets 234. The width does
    // not go below 200.
    return {left <= right, std::clamp(std::max(right, left) - 16, 200.0, infoCardWidth)};
}

ItemGridLayout itemGridLayout(double width) {
    // The upper limits are exclusive, so a width of 500 already has three columns.
    const int columns = width < 350    ? 1
                        : width < 500  ? 2
                        : width < 800  ? 3
                        : width < 1100 ? 4
                        : width < 1400 ? 5
                                       : 6;
    return {columns, width >= breakpoints::compact ? 24.0 : 16.0};
}

double tableFixedWidth(int columnCount) {
    // The width not available to columns: 4 between neighbours plus a constant 52, so 5 columns
    // take 68. The max keeps an empty table from subtracting a gap.
    return 4.0 * std::max(columnCount - 1, 0) + 52;
}

QList<double> tableColumnWidths(const QList<double>& baseWidths, double tableWidth) {
    const double available = tableWidth - tableFixedWidth(int(baseWidths.size()));
    const double sum = std::accumulate(baseWidths.begin(), baseWidths.end(), 0.0);
    // Columns are stretched to fill spare room but not shrunk to fit. Requiring a positive sum
    // also prevents a division by zero.
    const bool stretch = !std::isnan(available) && !std::isnan(sum) && sum > 0 && sum < available;
    // Base widths 100, 200 and 300 in a table of 960 leave 900 after the fixed 60, so the factor
    // is 1.5 and they become 150, 300 and 450.
    const double factor = stretch ? available / sum : 1;
    QList<double> widths;
    widths.reserve(baseWidths.size());
    for (const double base : baseWidths)
        widths.append(std::clamp(base * factor, 60.0, 5000.0));
    return widths;
}

double resizedColumnWidth(double baseWidth, double delta) {
    // Dragging is capped at 500, well below the 5000 that stretching allows. A column of 100
    // dragged by -70 stops at 60.
    return std::clamp(baseWidth + delta, 60.0, 500.0);
}

} // namespace brixo
