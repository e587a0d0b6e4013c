#pragma once

#include "core/components/color_picker_model.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The colour being edited in the custom-colour dialog, for QML: started from the field's value, changed
// only by drags, handed back as ARGB when the dialog is confirmed.
class ColorEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double hue READ hue NOTIFY colorChanged)
    Q_PROPERTY(double saturation READ saturation NOTIFY colorChanged)
    Q_PROPERTY(double value READ value NOTIFY colorChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
    Q_PROPERTY(QColor pureHue READ pureHue NOTIFY colorChanged)
    Q_PROPERTY(QString code READ code NOTIFY colorChanged)
    Q_PROPERTY(qint64 argb READ argb NOTIFY colorChanged)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)

public:
    using QObject::QObject;

    // ARGB values arrive from QML as numbers.
    Q_INVOKABLE void start(double argb);
    Q_INVOKABLE void dragHue(double x, double width);
    Q_INVOKABLE void dragSaturationValue(double x, double y, double width, double height);
    Q_INVOKABLE static QColor colorOf(double argb);

    [[nodiscard]] double hue() const { return m_color.hue; }
    [[nodiscard]] double saturation() const { return m_color.saturation; }
    [[nodiscard]] double value() const { return m_color.value; }
    [[nodiscard]] QColor color() const { return colorOf(double(argb())); }
    [[nodiscard]] QColor pureHue() const;
    [[nodiscard]] QString code() const { return colorCode(m_color.toArgb()); }
    [[nodiscard]] qint64 argb() const { return m_color.toArgb(); }
    [[nodiscard]] static QVariantList presets();

signals:
    void colorChanged();

private:
    HsvColor m_color;
};

} // namespace brixo
