#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace brixo {

// The eight preset swatches, in their order.
[[nodiscard]] const QList<quint32>& presetColors();

// "#" and the ARGB value in upper-case hexadecimal, 8 digits.
[[nodiscard]] QString colorCode(quint32 argb);

// The colour being edited in the custom dialog: hue (0 … 360), saturation and value (0 … 1) and the
// starting colour's alpha.
struct HsvColor {
    double hue = 0;
    double saturation = 0;
    double value = 0;
    double alpha = 1;

    [[nodiscard]] static HsvColor fromArgb(quint32 argb);
    [[nodiscard]] quint32 toArgb() const;
    // A drag on the hue bar at x of width; the position is held to the bar.
    void dragHue(double x, double width);
    // A drag on the saturation/value area at (x, y) of width × height.
    void dragSaturationValue(double x, double y, double width, double height);
};

} // namespace brixo
