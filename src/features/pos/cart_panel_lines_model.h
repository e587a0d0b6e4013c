#pragma once

#include "features/cart/cart_view_models.h"

#include <QAbstractListModel>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// The shown cart's lines as the cart panel lists them. A new list changes only what changed: a line of
// the same product is updated in place, a new one inserted, a gone one removed and a moved one moved, so
// the list keeps the delegates of every other line.
class CartPanelLinesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the cart panel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ProductIdRole = Qt::UserRole,
        NameRole,
        ImageSourceRole,
        UnitPriceRole,
        QuantityRole,
        LineSubtotalRole,
        DiscountTypeRole,
        DiscountAmountRole,
        LineTotalRole,
        NotesRole,
        // productId, productName, areaId, sendStrategy, dependsOnProductId, as the send-strategy control
        // reads a line.
        StrategyLineRole,
        // A comanda holding the product has started: its send strategy is fixed.
        LockedRole,
    };

    explicit CartPanelLinesModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] int count() const { return rowCount(); }

    void setLines(const QList<CartItemViewModel>& lines);
    // The products whose send strategy can no longer change.
    void setLockedProducts(const QSet<QString>& productIds);

signals:
    void countChanged();

private:
    struct Row {
        CartItemViewModel line;
        QUrl image;
        bool locked = false;
    };

    [[nodiscard]] Row rowFor(const CartItemViewModel& line, const Row* previous) const;
    [[nodiscard]] int indexOf(const QString& productId, std::size_t from) const;
    void removeGone(const QList<CartItemViewModel>& lines);
    void place(std::size_t at, const CartItemViewModel& line);

    std::vector<Row> m_rows;
    QSet<QString> m_locked;
};

// The map a line's send-strategy control reads.
[[nodiscard]] QVariantMap strategyLineMap(const CartItemViewModel& line);

} // namespace brixo
