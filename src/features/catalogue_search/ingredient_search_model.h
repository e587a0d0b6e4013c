#pragma once

#include "features/catalogue_search/catalogue_items_model.h"

namespace brixo {

// The ingredient search of one screen: the query against the name only.
class IngredientSearchModel : public CatalogueItemsModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit IngredientSearchModel(QObject* parent = nullptr);

    [[nodiscard]] const IngredientViewModel& ingredientAt(int row) const;

protected:
    WatchHandle listen(RepositoryProviders& repositories) override;
    [[nodiscard]] Filter filter(const QString& normalizedQuery) const override;
    [[nodiscard]] ExportSpec
    exportSpec(const std::vector<const InventoryItemViewModel*>& shown) const override;
};

} // namespace brixo
