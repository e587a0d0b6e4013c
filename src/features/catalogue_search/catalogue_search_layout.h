#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// From this width the product search shows the categories as a side panel, below it as a strip of chips.
[[nodiscard]] constexpr bool usesCategorySidePanel(double width) {
    return width >= 600;
}
[[nodiscard]] constexpr double categoryPanelWidth(bool collapsed) {
    return collapsed ? 72 : 220;
}
inline constexpr double kCategoryStripHeight = 40;

// The same rules for the views.
class CatalogueSearchLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double stripHeight READ stripHeight CONSTANT)

public:
    explicit CatalogueSearchLayout(QObject* parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE [[nodiscard]] bool usesSidePanel(double width) const { return usesCategorySidePanel(width); }
    Q_INVOKABLE [[nodiscard]] double panelWidth(bool collapsed) const {
        return categoryPanelWidth(collapsed);
    }
    [[nodiscard]] double stripHeight() const { return kCategoryStripHeight; }
};

} // namespace brixo
