#include "features/catalogue_search/product_search_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/product_repository.h"

namespace brixo {

ProductSearchModel::ProductSearchModel(QObject* parent)
    : CatalogueItemsModel(parent) {}

void ProductSearchModel::setShowInactive(bool showInactive) {
    if (showInactive == m_showInactive)
        return;
    m_showInactive = showInactive;
    refilter();
    emit showInactiveChanged();
}

void ProductSearchModel::select(const ProductCategorySelection& selection) {
    if (selection == m_selection)
        return;
    m_selection = selection;
    refilter();
    emit selectionChanged();
}

bool ProductSearchModel::togglePanel() {
    m_panelCollapsed = !m_panelCollapsed;
    emit panelCollapsedChanged();
    return m_panelCollapsed;
}

const ProductViewModel& ProductSearchModel::productAt(int row) const {
    return std::get<ProductViewModel>(itemAt(row));
}

WatchHandle ProductSearchModel::listen(RepositoryProviders& repositories) {
    const auto onProducts = [this](std::vector<ProductWithIngredients> products) {
        std::vector<InventoryItemViewModel> items;
        items.reserve(products.size());
        for (const auto& entry : products) {
            QList<ProductIngredientsModel> recipe;
            recipe.reserve(qsizetype(entry.ingredients.size()));
            for (const auto& [ingredient, quantity] : entry.ingredients)
                recipe.append(ProductIngredientsModel::fromProductIngredient(ingredient, quantity));
            items.emplace_back(ProductViewModel::fromProduct(entry.product, std::move(recipe)));
        }
        setItems(std::move(items));
    };
    const auto onError = [this](std::exception_ptr error) {
        setFailed(friendlyErrorMessage(currentL10n(), error));
    };
    return repositories.productRepository()->watchProducts().listen(onProducts, this, onError);
}

bool ProductSearchModel::accepts(const InventoryItemViewModel& item, const SearchTexts& texts,
                                 const QString& normalizedQuery) const {
    const auto& product = std::get<ProductViewModel>(item);
    if (!m_showInactive && !product.active)
        return false;
    if (!m_selection.keeps(product.categoryId))
        return false;
    return normalizedQuery.isEmpty() || texts.name.contains(normalizedQuery) ||
           texts.code.contains(normalizedQuery);
}

CatalogueItemsModel::ExportSpec
ProductSearchModel::exportSpec(const std::vector<const InventoryItemViewModel*>& shown) const {
    const auto& texts = currentL10n();
    ExportSpec spec{QStringLiteral("productos"),
                    texts.sProductos(),
                    {texts.sId(), texts.sNombre2(), texts.productCodeLabel(), texts.sPrecioCompra(),
                     texts.sPrecioVenta(), texts.sStock(), texts.sStockMin(), texts.productDescriptionLabel(),
                     texts.sActivo()},
                    {}};
    for (const auto* item : shown) {
        const auto& product = std::get<ProductViewModel>(*item);
        // The yes/no words are the same in every language.
        spec.rows.push_back({product.id, product.name, product.code, product.unitaryPriceBuy,
                             product.unitaryPriceSell, product.stock, product.stockMin,
                             product.description.value_or(QString()),
                             product.active ? QStringLiteral("Sí") : QStringLiteral("No")});
    }
    return spec;
}

} // namespace brixo
