/*
 * Defines the plain values that pass between stored ingredients, the form and the save command.
 * They are compared and hashed by content, which lets the form builder tell a different model from
 * an equal one. An ingredient that is not stored yet has no UpsertIngredientParam.
 */
#pragma once

#include "core/components/inventory_item_view_model.h"
#include "core/components/platform_image.h"
#include "data/enums/unit_type.h"

#include <QList>
#include <QString>
#include <optional>

namespace brixo {
// Declared only, so that users of this header do not pull in the record; the source file includes
// it.
struct Ingredient;
}

namespace brixo::ingredients {

// The ingredient editor's values.
struct IngredientFormModel {
    QString name;
    QString code;
    double unitaryPriceBuy = 0;
    // Absent means the field is empty, which differs from a typed 0 until the save command turns
    // both into 0.
    std::optional<double> stock;
    std::optional<double> stockMin;
    UnitType unit = UnitType::piece;
    std::optional<QString> description;
    std::optional<QList<PlatformImage>> images;

    [[nodiscard]] static IngredientFormModel fromIngredient(const Ingredient& ingredient);
    [[nodiscard]] static IngredientFormModel fromIngredientViewModel(const IngredientViewModel& ingredient);
    [[nodiscard]] QString toString() const;
    friend bool operator==(const IngredientFormModel&, const IngredientFormModel&) = default;
};

// The ingredient editor's argument for a stored ingredient.
struct UpsertIngredientParam {
    // Tells the update command which stored ingredient to change.
    QString id;
    IngredientFormModel ingredient;

    [[nodiscard]] static UpsertIngredientParam fromIngredient(const Ingredient& ingredient);
    [[nodiscard]] static UpsertIngredientParam fromIngredientViewModel(const IngredientViewModel& ingredient);
    [[nodiscard]] QString toString() const;
    friend bool operator==(const UpsertIngredientParam&, const UpsertIngredientParam&) = default;
};

[[nodiscard]] size_t qHash(const IngredientFormModel& model, size_t seed = 0);
[[nodiscard]] size_t qHash(const UpsertIngredientParam& param, size_t seed = 0);

// The abbreviation shown beside a quantity: g, kg, lb, ml, l, gal, and "u" for pieces.
[[nodiscard]] QString unitAbbreviation(UnitType unit);

} // namespace brixo::ingredients
