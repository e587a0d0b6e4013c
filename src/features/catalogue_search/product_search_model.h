#pragma once

#include "features/catalogue_search/catalogue_items_model.h"
#include "features/catalogue_search/product_category_selection.h"

namespace brixo {

// The product search of one screen: active products only unless showInactive, then the chosen category,
// then the query against name and code. The category panel's collapsed flag is part of the same state.
class ProductSearchModel : public CatalogueItemsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showInactive READ showInactive WRITE setShowInactive NOTIFY showInactiveChanged)
    Q_PROPERTY(brixo::ProductCategorySelection selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(bool panelCollapsed READ panelCollapsed NOTIFY panelCollapsedChanged)

public:
    explicit ProductSearchModel(QObject* parent = nullptr);

    [[nodiscard]] bool showInactive() const { return m_showInactive; }
    void setShowInactive(bool showInactive);
    [[nodiscard]] ProductCategorySelection selection() const { return m_selection; }
    void select(const ProductCategorySelection& selection);
    [[nodiscard]] bool panelCollapsed() const { return m_panelCollapsed; }
    // Flips the flag and answers its new value.
    Q_INVOKABLE bool togglePanel();

    [[nodiscard]] const ProductViewModel& productAt(int row) const;

signals:
    void showInactiveChanged();
    void selectionChanged();
    void panelCollapsedChanged();

protected:
    WatchHandle listen(RepositoryProviders& repositories) override;
    [[nodiscard]] bool accepts(const InventoryItemViewModel& item, const SearchTexts& texts,
                               const QString& normalizedQuery) const override;
    [[nodiscard]] ExportSpec
    exportSpec(const std::vector<const InventoryItemViewModel*>& shown) const override;

private:
    bool m_showInactive = false;
    ProductCategorySelection m_selection;
    bool m_panelCollapsed = false;
};

} // namespace brixo
