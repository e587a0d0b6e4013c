#pragma once

#include "core/components/inventory_item_view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <utility>
#include <vector>

namespace brixo {

// What the read-only details view of one product or ingredient shows, worked out once per item.
class InventoryItemDetails : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled with an item by the screen that opens the details")
    Q_PROPERTY(bool isProduct READ isProduct NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(QString areaName READ areaName NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool costIsProduction READ costIsProduction NOTIFY changed)
    Q_PROPERTY(double buyPrice READ buyPrice NOTIFY changed)
    Q_PROPERTY(double sellPrice READ sellPrice NOTIFY changed)
    Q_PROPERTY(QString stockText READ stockText NOTIFY changed)
    Q_PROPERTY(QString minStockText READ minStockText NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QVariantList imageSources READ imageSources NOTIFY changed)
    Q_PROPERTY(QVariantList recipeRows READ recipeRows NOTIFY changed)

public:
    explicit InventoryItemDetails(QObject* parent = nullptr);

    void setItem(InventoryItemViewModel item);
    // The areas as (id, name), in list order; empty while they load or when they failed.
    void setAreas(std::vector<std::pair<QString, QString>> areas);

    [[nodiscard]] bool isProduct() const;
    [[nodiscard]] QString name() const;
    [[nodiscard]] QString code() const;
    // "-" without an area, or when no area has the product's id.
    [[nodiscard]] QString areaName() const;
    [[nodiscard]] QString description() const;
    // A product with a non-empty recipe shows its buying price as production cost.
    [[nodiscard]] bool costIsProduction() const;
    [[nodiscard]] double buyPrice() const;
    // NaN for an ingredient, which has no sale price.
    [[nodiscard]] double sellPrice() const;
    [[nodiscard]] QString stockText() const;
    [[nodiscard]] QString minStockText() const;
    [[nodiscard]] bool active() const;
    [[nodiscard]] QVariantList imageSources() const;
    // name, quantity ("0.25 kg") per recipe line, in recipe order.
    [[nodiscard]] QVariantList recipeRows() const;

signals:
    void changed();

private:
    InventoryItemViewModel m_item = IngredientViewModel{};
    std::vector<std::pair<QString, QString>> m_areas;
};

} // namespace brixo
