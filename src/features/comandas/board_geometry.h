#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The plain grid of the board: columns of at most 380 wide cards, 12 apart, inside 12 on each side.
struct BoardGrid {
    int columns = 1;
    double cardWidth = 0;
    friend bool operator==(const BoardGrid&, const BoardGrid&) = default;
};

[[nodiscard]] BoardGrid boardGrid(double width);
// Reorder mode lays cards out in a wrap: narrow boards give the width less the margins, others 380.
[[nodiscard]] double reorderCardWidth(double width);

// The two rules for the width a board view offers, for QML bindings.
class BoardGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY geometryChanged)
    Q_PROPERTY(int columns READ columns NOTIFY geometryChanged)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY geometryChanged)
    Q_PROPERTY(double reorderCardWidth READ reorderWidth NOTIFY geometryChanged)

public:
    using QObject::QObject;

    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] int columns() const { return boardGrid(m_width).columns; }
    [[nodiscard]] double cardWidth() const { return boardGrid(m_width).cardWidth; }
    [[nodiscard]] double reorderWidth() const { return reorderCardWidth(m_width); }

signals:
    void geometryChanged();

private:
    double m_width = 0;
};

} // namespace brixo
