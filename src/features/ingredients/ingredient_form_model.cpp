/*
 * Builds the ingredient editor's values from a stored record or from a view model, and gives them
 * text and hash forms. Both sources lead to the same IngredientFormModel, and
 * UpsertIngredientParam adds the id that an update needs.
 */
#include "features/ingredients/ingredient_form_model.h"

#include "data/records/field_compare.h"
#include "data/records/ingredient.h"
#include "data/records/text_form.h"

#include <QHash>

namespace brixo::ingredients {

IngredientFormModel IngredientFormModel::fromIngredient(const Ingredient& ingredient) {
    // The record holds images as bytes, so they are converted here. An absent list stays absent
    // rather than becoming an empty one.
    std::optional<QList<PlatformImage>> images;
    if (ingredient.images)
        images = PlatformImage::fromBytesList(*ingredient.images);
    // Filled by position, in the order the struct declares its fields. Name and code, or the two
    // stocks, share a type, so swapping them would still compile.
    return {ingredient.name,     ingredient.code, ingredient.unitaryPriceBuy, ingredient.stock,
            ingredient.stockMin, ingredient.unit, ingredient.description,     std::move(images)};
}

IngredientFormModel IngredientFormModel::fromIngredientViewModel(const IngredientViewModel& ingredient) {
    return {ingredient.name,     ingredient.code, ingredient.unitaryPriceBuy, ingredient.stock,
            ingredient.stockMin, ingredient.unit, ingredient.description,     ingredient.images};
}

QString IngredientFormModel::toString() const {
    return TextForm("IngredientFormModel")
        .add("name", name)
        .add("code", code)
        .add("unitaryPriceBuy", unitaryPriceBuy)
        .add("stock", stock)
        .add("stockMin", stockMin)
        .add("unit", unit)
        .add("description", description)
        .add("images", images)
        .finish();
}

UpsertIngredientParam UpsertIngredientParam::fromIngredient(const Ingredient& ingredient) {
    return {ingredient.id, IngredientFormModel::fromIngredient(ingredient)};
}

UpsertIngredientParam UpsertIngredientParam::fromIngredientViewModel(const IngredientViewModel& ingredient) {
    return {ingredient.id, IngredientFormModel::fromIngredientViewModel(ingredient)};
}

QString UpsertIngredientParam::toString() const {
    return TextForm("UpsertIngredientParam").add("id", id).add("ingredient", ingredient.toString()).finish();
}

// Covers the same fields that the defaulted equality compares. A field added to the struct belongs
// here too, or models differing only in it would share a hash.
size_t qHash(const IngredientFormModel& model, size_t seed) {
    return hashFields(seed, model.name, model.code, model.unitaryPriceBuy, model.stock, model.stockMin,
                      model.unit, model.description, model.images);
}

size_t qHash(const UpsertIngredientParam& param, size_t seed) {
    return qHashMulti(seed, param.id, param.ingredient);
}

QString unitAbbreviation(UnitType unit) {
    // Except for pieces, the stored name doubles as the abbreviation, so changing a stored name
    // also changes what is shown.
    return unit == UnitType::piece ? QStringLiteral("u") : toName(unit);
}

} // namespace brixo::ingredients
