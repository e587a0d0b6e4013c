/*
 * Connects the shared category form to the product category commands: the base class gets the
 * suggestion functions, and write() sends the form's values to save().
 */
#include "features/product_categories/product_category_form.h"

#include "core/notifications/friendly_error_message.h"
#include "data/records/product_category.h"
#include "features/product_categories/product_category_rules.h"

namespace brixo {
namespace {

// Icon and colour stay unset, so the category rules have to derive both from the name.
ProductCategory named(const QString& name) {
    ProductCategory category{};
    category.name = name;
    return category;
}

} // namespace

ProductCategoryForm::ProductCategoryForm(QObject* parent)
    : CategoryForm(
          friendlyWriteFailure, [](const QString& name) { return categoryIconCode(named(name)); },
          [](const QString& name) { return categoryColorValue(named(name)); }, parent) {
    startNew();
}

QCoro::Task<> ProductCategoryForm::write() {
    std::optional<ProductCategory> existing;
    if (editing()) {
        // Id and creation time are enough because save() overwrites the name, icon and colour. Any
        // further field of the record would reach the update with its default value.
        ProductCategory row{};
        row.id = id();
        row.createdAt = createdAt();
        existing = row;
    }
    co_await m_commands->save(existing, name(), iconCode(), colorValue());
}

} // namespace brixo
