/*
 * Converts between ARGB and HSV and turns drag positions into HSV parts. The parts are changed in
 * place, so the hue outlasts a drag through grey, which an ARGB round trip would lose.
 */
#include "core/components/color_picker_model.h"

#include <algorithm>
#include <cmath>

namespace brixo {

const QList<quint32>& presetColors() {
    static const QList<quint32> colors{0xFF1976D2, 0xFF388E3C, 0xFFF9A825, 0xFFEF6C00,
                                       0xFFD32F2F, 0xFF7B1FA2, 0xFF757575, 0xFF00897B};
    return colors;
}

QString colorCode(quint32 argb) {
    return QLatin1Char('#') + QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

HsvColor HsvColor::fromArgb(quint32 argb) {
    const QColor color = QColor::fromRgba(argb);
    float h = 0, s = 0, v = 0, a = 1;
    color.getHsvF(&h, &s, &v, &a);
    // Qt reports a negative hue for greys, which have none; they start at 0.
    return {h < 0 ? 0.0 : h * 360.0, s, v, a};
}

quint32 HsvColor::toArgb() const {
    // Hue 360 is red again.
    const double h = std::fmod(std::clamp(hue, 0.0, 360.0), 360.0) / 360.0;
    return QColor::fromHsvF(float(h), float(saturation), float(value), float(alpha)).rgba();
}

// A bar without width leaves the hue as it was; x 50 of 200 gives 90.
void HsvColor::dragHue(double x, double width) {
    if (width > 0)
        hue = std::clamp(x, 0.0, width) / width * 360.0;
}

void HsvColor::dragSaturationValue(double x, double y, double width, double height) {
    if (width <= 0 || height <= 0)
        return;
    saturation = std::clamp(x, 0.0, width) / width;
    // y grows downwards, so the top edge is full value: y 25 of 100 gives 0.75.
    value = 1 - std::clamp(y, 0.0, height) / height;
}

} // namespace brixo
