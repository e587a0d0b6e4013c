#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brixo {

// The layout rules for QML: each answer changes only when a threshold is crossed.
class ShellLayoutPolicy : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShellLayout)
    QML_SINGLETON

public:
    enum Navigation { NoNavigation, Rail, BottomBar };
    Q_ENUM(Navigation)
    enum Inner { Chips, RailExtended, RailCollapsed };
    Q_ENUM(Inner)

    using QObject::QObject;

    Q_INVOKABLE [[nodiscard]] int navigation(double windowWidth, int tabCount) const;
    Q_INVOKABLE [[nodiscard]] bool drawer(double windowWidth, int tabCount) const;
    Q_INVOKABLE [[nodiscard]] bool desktopBar(double barWidth) const;
    Q_INVOKABLE [[nodiscard]] double railWidth() const;
    // collapsed: null (no choice yet) or a flag.
    Q_INVOKABLE [[nodiscard]] int inner(double shellWidth, const QVariant& collapsed) const;
};

} // namespace brixo
