/*
 * Converts stored product and ingredient records into view models and hashes those view models.
 * Conversion copies the fields and turns the stored picture bytes into PlatformImage lists,
 * keeping an absent list absent. The hashes pass one seed through the fields in turn and cover the
 * members that the defaulted equality compares, so equal values hash alike. A product's hash
 * includes its recipe lines, which in turn hash their ingredients.
 */
#include "core/components/inventory_item_view_model.h"

#include "data/records/ingredient.h"
#include "data/records/product.h"

#include <QHash>

namespace brixo {
namespace {

std::optional<QList<PlatformImage>> imagesOf(const std::optional<QList<QByteArray>>& stored) {
    return stored ? std::optional(PlatformImage::fromBytesList(*stored)) : std::nullopt;
}

// An absent value still alters the seed, so two neighbouring optionals do not simply cancel out
// when one is set and the other is not.
template <class T> size_t hashOptional(const std::optional<T>& value, size_t seed) {
    return value ? qHash(*value, seed) : seed ^ 0x9e3779b9u;
}

template <class T> size_t hashList(const std::optional<QList<T>>& list, size_t seed) {
    // Equality tells an absent list from an empty one, and so does the hash: absent changes the
    // seed, empty returns it as it came.
    if (!list)
        return seed ^ 0x7f4a7c15u;
    // The running seed enters each step, which makes the result depend on the order of the
    // elements, as list equality does.
    for (const auto& element : *list)
        seed = qHash(element, seed) + 31 * seed;
    return seed;
}

} // namespace

IngredientViewModel IngredientViewModel::fromIngredient(const Ingredient& ingredient) {
    // Aggregate initialisation by position: these values must stay in the declaration order of
    // IngredientViewModel. Two swapped neighbours of the same type, such as stock and stockMin,
    // would still compile.
    return {ingredient.id,
            ingredient.name,
            ingredient.code,
            ingredient.unitaryPriceBuy,
            ingredient.unit,
            ingredient.stock,
            ingredient.stockMin,
            ingredient.description,
            imagesOf(ingredient.images),
            ingredient.createdAt,
            ingredient.updatedAt};
}

ProductIngredientsModel ProductIngredientsModel::fromProductIngredient(const Ingredient& ingredient,
                                                                       double quantity) {
    return {IngredientViewModel::fromIngredient(ingredient), quantity};
}

// The recipe is passed in separately and moved into the last field; std::nullopt means it was not
// loaded.
ProductViewModel ProductViewModel::fromProduct(const Product& product,
                                               std::optional<QList<ProductIngredientsModel>> ingredients) {
    return {product.id,
            product.name,
            product.code,
            product.unitaryPriceBuy,
            product.unitaryPriceSell,
            product.stock,
            product.stockMin,
            product.description,
            imagesOf(product.images),
            product.areaId,
            product.categoryId,
            product.active,
            product.createdAt,
            product.updatedAt,
            std::move(ingredients)};
}

size_t qHash(const IngredientViewModel& item, size_t seed) {
    // A field added to the struct should be mixed in here too. Leaving it out keeps the hash valid
    // but makes items that differ just in that field collide.
    seed = qHashMulti(seed, item.id, item.name, item.code, item.unitaryPriceBuy, int(item.unit), item.stock,
                      item.stockMin, item.createdAt);
    seed = hashOptional(item.description, seed);
    seed = hashOptional(item.updatedAt, seed);
    return hashList(item.images, seed);
}

size_t qHash(const ProductIngredientsModel& line, size_t seed) {
    return qHashMulti(seed, line.ingredient, line.quantity);
}

size_t qHash(const ProductViewModel& item, size_t seed) {
    seed = qHashMulti(seed, item.id, item.name, item.code, item.unitaryPriceBuy, item.unitaryPriceSell,
                      item.stock, item.stockMin, item.active, item.createdAt);
    // These three share the type of an optional string, so a list of pointers visits them without
    // copying.
    for (const auto* text : {&item.description, &item.areaId, &item.categoryId})
        seed = hashOptional(*text, seed);
    seed = hashOptional(item.updatedAt, seed);
    seed = hashList(item.images, seed);
    return hashList(item.ingredients, seed);
}

} // namespace brixo
