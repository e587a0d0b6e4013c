#pragma once

#include <QList>
#include <QRectF>
#include <optional>

namespace brixo {

// Tiles per row of an indicator grid: all in one row from 1024, rows of 3 from 600, else rows of 2.
[[nodiscard]] QList<int> kpiRowSizes(int tileCount, double width);
// The expenses' four figures: one row from 600, else two rows of two.
[[nodiscard]] QList<int> expenseKpiRowSizes(double width);
// The transactions' three fixed cards and one per payment method: all in one row from 1024; from 600 the
// fixed three, then the others in one row; narrower two, then the third beside the fourth (an empty slot
// when there is none), then the rest in one row. A row's size beyond the cards left is an empty slot.
[[nodiscard]] QList<int> transactionKpiRowSizes(int cardCount, double width);

// Whether a floating create button shows its label.
[[nodiscard]] bool floatingButtonExtended(double width);

// Whether the report filters bar uses its full layout (an unknown width counts as wide).
[[nodiscard]] bool filtersBarFull(double width);

// A list filter's toggle: a chip with a text from 600 px of window on, else an icon button with a tooltip.
[[nodiscard]] bool filterToggleIsChip(double windowWidth);
// A list filter's panel: one row from 1024 px of its own width on, else the search on a line of its own.
[[nodiscard]] bool filterPanelOneRow(double panelWidth);

struct InfoPopupPlacement {
    bool toRight = true;
    double width = 280;
};

// Side and width of an info card next to its icon, from the icon's box in window coordinates.
[[nodiscard]] InfoPopupPlacement infoPopupPlacement(std::optional<QRectF> iconBox, double windowWidth);

struct ItemGridLayout {
    int columns = 1;
    double spacing = 16;
};

// Columns and gaps of the inventory item grid at a grid width.
[[nodiscard]] ItemGridLayout itemGridLayout(double width);

// Displayed widths of a table's columns: the base widths stretched to fill the width left after the gaps
// and the export button, each bounded to 60 … 5000.
[[nodiscard]] QList<double> tableColumnWidths(const QList<double>& baseWidths, double tableWidth);

// A base width after dragging its resize handle by delta pixels.
[[nodiscard]] double resizedColumnWidth(double baseWidth, double delta);

// Horizontal room the table reserves besides its columns: the gaps and the export button.
[[nodiscard]] double tableFixedWidth(int columnCount);

} // namespace brixo
