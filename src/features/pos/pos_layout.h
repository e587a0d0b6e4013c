#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// How the counter uses the width it has: below 600 the catalogue alone, with the scan and cart buttons
// floating over it and the cart in a bottom sheet; from 600 the cart panel beside the catalogue.
struct PosLayout {
    Q_GADGET
    QML_VALUE_TYPE(posLayout)
    QML_UNCREATABLE("Chosen by posLayout() for a width.")
    Q_PROPERTY(bool narrow MEMBER narrow)
    Q_PROPERTY(bool showsPanel READ showsPanel)
    Q_PROPERTY(bool showsFloatingButtons READ showsFloatingButtons)
    Q_PROPERTY(double panelWidth MEMBER panelWidth)

public:
    bool narrow = false;
    // 0 in the narrow layout; otherwise from 320 to 400.
    double panelWidth = 0;

    [[nodiscard]] bool showsPanel() const { return !narrow; }
    [[nodiscard]] bool showsFloatingButtons() const { return narrow; }
    bool operator==(const PosLayout&) const = default;
};

[[nodiscard]] PosLayout posLayout(double width);

} // namespace brixo
