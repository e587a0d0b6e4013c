#pragma once

#include "core/components/inventory_item_view_model.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// Stock items for the search field, the card grid and the details view, filtered by the search text: an
// empty text keeps every item, otherwise the names that contain it, accents and case aside. Only names
// are searched, in the caller's order, and the text is not trimmed.
class InventoryItemListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled with items by a screen's notifier")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole,
        CodeRole,
        IsProductRole,
        PriceTextRole, // "Unit price: " and the purchase price
        PriceRole,     // the purchase price, for the equivalents popover
        StockTextRole, // " · " and the stock label
        LowStockRole,
        StockChipRole, // "3 available" or "12 in stock"
        CardPriceRole, // a product's sale price, an ingredient's purchase price
        ActiveRole,    // false only for an inactive product
        HasImagesRole,
        ImageSourceRole, // the first picture, or an empty URL
    };

    explicit InventoryItemListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    // What a row of the item shows under the role; for lists that hold their items themselves.
    [[nodiscard]] static QVariant itemData(const InventoryItemViewModel& item, int role);
    [[nodiscard]] static QHash<int, QByteArray> itemRoleNames();

    void setItems(std::vector<InventoryItemViewModel> items);
    [[nodiscard]] const InventoryItemViewModel& itemAt(int row) const;

    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString& query);

    // The chosen row, for the caller's on-selected handler.
    Q_INVOKABLE void choose(int row);

signals:
    void queryChanged();
    void countChanged();
    void chosen(int row, const QString& name);

private:
    void refilter();

    std::vector<InventoryItemViewModel> m_items;
    std::vector<int> m_shown;
    QString m_query;
};

} // namespace brixo
