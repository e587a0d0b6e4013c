/*
 * Converts stored products and view models into the values a product form edits, and gives those
 * values text and hash forms. The upsert parameter pairs such a model with the product's id, which
 * the form itself does not hold.
 */
#include "features/products/product_form_model.h"

#include "data/records/field_compare.h"
#include "data/records/product.h"
#include "data/records/text_form.h"

#include <QHash>
#include <QStringList>

namespace brixo::products {

namespace {

// Writes out a chosen set of the ingredient's fields; a field added to the type has to be added
// here to show up in the text.
QString ingredientText(const IngredientViewModel& ingredient) {
    return TextForm("IngredientViewModel")
        .add("id", ingredient.id)
        .add("name", ingredient.name)
        .add("code", ingredient.code)
        .add("unitaryPriceBuy", ingredient.unitaryPriceBuy)
        .add("unit", ingredient.unit)
        .finish();
}

} // namespace

QString ProductIngredientFormModel::toString() const {
    return TextForm("ProductIngredientFormModel")
        .add("ingredient", ingredientText(ingredient))
        .add("quantity", quantity)
        .finish();
}

// The recipe is left empty because it is not read from the Product row. Use fromProductViewModel
// where the recipe must be kept.
ProductFormModel ProductFormModel::fromProduct(const Product& product) {
    std::optional<QList<PlatformImage>> images;
    // Absent images stay absent rather than becoming an empty list.
    if (product.images)
        images = PlatformImage::fromBytesList(*product.images);
    // The values are matched by position, so their order must follow the fields of
    // ProductFormModel; swapping the two prices would still compile.
    return {product.name,   product.code,       product.unitaryPriceBuy, product.unitaryPriceSell,
            product.stock,  product.stockMin,   product.description,     std::move(images),
            product.areaId, product.categoryId, product.active,          {}};
}

ProductFormModel ProductFormModel::fromProductViewModel(const ProductViewModel& product) {
    QList<ProductIngredientFormModel> recipe;
    // A product without a recipe list gives an empty recipe, the same as one with no lines.
    for (const ProductIngredientsModel& line : product.ingredients.value_or(QList<ProductIngredientsModel>{}))
        recipe.append({line.ingredient, line.quantity});
    return {product.name,   product.code,       product.unitaryPriceBuy, product.unitaryPriceSell,
            product.stock,  product.stockMin,   product.description,     product.images,
            product.areaId, product.categoryId, product.active,          std::move(recipe)};
}

QString ProductFormModel::toString() const {
    QStringList lines;
    for (const ProductIngredientFormModel& line : ingredients)
        lines.append(line.toString());
    return TextForm("ProductFormModel")
        .add("name", name)
        .add("code", code)
        .add("priceBuy", priceBuy)
        .add("priceSell", priceSell)
        .add("stock", stock)
        .add("stockMin", stockMin)
        .add("description", description)
        .add("images", images)
        .add("areaId", areaId)
        .add("categoryId", categoryId)
        .add("active", active)
        .add("ingredients", u'[' + lines.join(QStringLiteral(", ")) + u']')
        .finish();
}

UpsertProductParam UpsertProductParam::fromProduct(const Product& product) {
    return {product.id, ProductFormModel::fromProduct(product)};
}

UpsertProductParam UpsertProductParam::fromProductViewModel(const ProductViewModel& product) {
    return {product.id, ProductFormModel::fromProductViewModel(product)};
}

QString UpsertProductParam::toString() const {
    return TextForm("UpsertProductParam").add("id", id).add("product", product.toString()).finish();
}

// Qt's hash containers need equal values to hash alike, so a field that equality ignores must not
// be mixed in here or in the overloads below.
size_t qHash(const ProductIngredientFormModel& line, size_t seed) {
    return qHashMulti(seed, line.ingredient, line.quantity);
}

size_t qHash(const ProductFormModel& model, size_t seed) {
    // The recipe lines enter through their own qHash, so a changed quantity also changes the input
    // to the product's hash.
    return hashFields(seed, model.name, model.code, model.priceBuy, model.priceSell, model.stock,
                      model.stockMin, model.description, model.images, model.areaId, model.categoryId,
                      model.active, model.ingredients);
}

size_t qHash(const UpsertProductParam& param, size_t seed) {
    return qHashMulti(seed, param.id, param.product);
}

} // namespace brixo::products
