/*
 * Feeds the repository's ingredients into CatalogueItemsModel and supplies what differs for them:
 * the conversion, the filter and the export table. listen() hands each list on as a conversion for
 * the base class to run, and an error as a readable message. Each item made here is an
 * IngredientViewModel, which ingredientAt() and exportSpec() rely on.
 */
#include "features/catalogue_search/ingredient_search_model.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "data/enums/labels/enum_labels.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/ingredient_repository.h"

namespace brixo {

IngredientSearchModel::IngredientSearchModel(QObject* parent)
    : CatalogueItemsModel(parent) {}

const IngredientViewModel& IngredientSearchModel::ingredientAt(int row) const {
    // std::get throws if the variant holds another type.
    return std::get<IngredientViewModel>(itemAt(row));
}

WatchHandle IngredientSearchModel::listen(RepositoryProviders& repositories) {
    const auto onIngredients = [this](std::vector<Ingredient> ingredients) {
        // The closure owns the records and does not touch the model, because it runs on a pool
        // thread.
        Convert convert = [ingredients = std::move(ingredients)] {
            Items items;
            items.reserve(ingredients.size());
            for (const auto& ingredient : ingredients)
                items.emplace_back(IngredientViewModel::fromIngredient(ingredient));
            return items;
        };
        setItems(std::move(convert));
    };
    const auto onError = [this](std::exception_ptr error) {
        setFailed(friendlyErrorMessage(currentL10n(), error));
    };
    return repositories.ingredientRepository()->watchAll().listen(onIngredients, this, onError);
}

CatalogueItemsModel::Filter IngredientSearchModel::filter(const QString& normalizedQuery) const {
    // The query is captured by value, since the filter also runs off this thread; an empty one
    // keeps every ingredient.
    return [normalizedQuery](const InventoryItemViewModel&, const SearchTexts& texts) {
        return normalizedQuery.isEmpty() || texts.name.contains(normalizedQuery);
    };
}

CatalogueItemsModel::ExportSpec
IngredientSearchModel::exportSpec(const std::vector<const InventoryItemViewModel*>& shown) const {
    const auto& texts = currentL10n();
    ExportSpec spec{QStringLiteral("ingredientes"),
                    texts.productIngredients(),
                    {texts.sId(), texts.sNombre2(), texts.productCodeLabel(), texts.sPrecioCompra(),
                     texts.sStock(), texts.sStockMin(), texts.sUnidad(), texts.productDescriptionLabel()},
                    {}};
    for (const auto* item : shown) {
        const auto& ingredient = std::get<IngredientViewModel>(*item);
        // The values follow the order of the eight headers above; a missing description becomes an
        // empty cell.
        spec.rows.push_back({ingredient.id, ingredient.name, ingredient.code, ingredient.unitaryPriceBuy,
                             ingredient.stock, ingredient.stockMin, label(ingredient.unit),
                             ingredient.description.value_or(QString())});
    }
    return spec;
}

} // namespace brixo
