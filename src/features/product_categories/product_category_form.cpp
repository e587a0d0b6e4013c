#include "features/product_categories/product_category_form.h"

#include "core/notifications/friendly_error_message.h"
#include "data/records/product_category.h"
#include "features/product_categories/product_category_rules.h"

namespace brixo {

ProductCategoryForm::ProductCategoryForm(QObject* parent)
    : EditForm(friendlyWriteFailure, parent) {
    startNew();
}

void ProductCategoryForm::startNew() {
    startEdit({});
}

void ProductCategoryForm::startEdit(const QVariantMap& category) {
    m_createdAt = category.value(QStringLiteral("createdAt")).toDateTime();
    m_name = category.value(QStringLiteral("name")).toString();
    ProductCategory named{};
    named.name = m_name;
    m_iconCode = category.value(QStringLiteral("iconCode"), categoryIconCode(named)).toLongLong();
    m_colorValue = category.value(QStringLiteral("colorValue"), categoryColorValue(named)).toLongLong();
    m_nameError.clear();
    open(category.value(QStringLiteral("id")).toString());
}

bool ProductCategoryForm::check() {
    m_nameError = categoryNameError(m_name);
    emit valuesChanged();
    return m_nameError.isEmpty();
}

QCoro::Task<> ProductCategoryForm::write() {
    std::optional<ProductCategory> existing;
    if (editing()) {
        ProductCategory row{};
        row.id = id();
        row.createdAt = m_createdAt;
        existing = row;
    }
    co_await m_commands->save(existing, m_name, m_iconCode, m_colorValue);
}

} // namespace brixo
