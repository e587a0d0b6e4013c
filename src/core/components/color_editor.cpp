/*
 * Keeps one HSV colour from start through the drags; every change emits the one signal that the
 * properties derived from it share, so QML rereads them together.
 */
#include "core/components/color_editor.h"

namespace brixo {

void ColorEditor::start(double argb) {
    m_color = HsvColor::fromArgb(quint32(argb));
    emit colorChanged();
}

void ColorEditor::dragHue(double x, double width) {
    m_color.dragHue(x, width);
    emit colorChanged();
}

void ColorEditor::dragSaturationValue(double x, double y, double width, double height) {
    m_color.dragSaturationValue(x, y, width, height);
    emit colorChanged();
}

QColor ColorEditor::colorOf(double argb) {
    return QColor::fromRgba(QRgb(quint32(argb)));
}

// A hue of 360 is held just below, so the fraction stays under 1.
QColor ColorEditor::pureHue() const {
    return QColor::fromHsvF(float(std::min(m_color.hue, 359.999) / 360.0), 1.0F, 1.0F);
}

QVariantList ColorEditor::presets() {
    // Opaque ARGB values exceed a signed 32-bit int; qint64 keeps them positive.
    QVariantList values;
    for (const quint32 preset : presetColors())
        values.append(qint64(preset));
    return values;
}

} // namespace brixo
