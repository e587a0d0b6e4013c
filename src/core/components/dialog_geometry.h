#pragma once

#include <optional>

namespace brixo {

enum class DialogSize { small, medium, large, extraLarge };

struct DialogGeometry {
    double width = 0;
    double maxHeight = 0;
    double sideMargin = 0;
    double verticalMargin = 0;
    int cornerRadius = 0;
    int titleFontSize = 0;
};

// Width, height limit, margins and look of a responsive dialog on a window of W × H.
[[nodiscard]] DialogGeometry dialogGeometry(DialogSize size, double windowWidth, double windowHeight);

// The size class an app dialog takes on a window this wide.
[[nodiscard]] DialogSize appDialogSize(double windowWidth);

// Height limit of a scrollable dialog body: H − 200 bounded to 120 … 0.9 H (the lower bound wins on very
// low windows, where the two cross), then the parent's limit when it has one.
[[nodiscard]] double scrollableMaxHeight(double windowHeight, std::optional<double> parentMaxHeight);

struct RangeDialogGeometry {
    double maxWidth = 0;
    double maxHeight = 0;
};

// The calendar dialog of a custom date range.
[[nodiscard]] RangeDialogGeometry rangeDialogGeometry(double windowWidth);

} // namespace brixo
