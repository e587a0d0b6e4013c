#include "features/product_categories/product_category_form.h"

#include "core/services/task_spawner.h"
#include "data/records/product_category.h"
#include "features/product_categories/product_categories_list_model.h"
#include "features/product_categories/product_category_rules.h"

namespace brixo {

ProductCategoryForm::ProductCategoryForm(QObject* parent)
    : QObject(parent) {
    startNew();
}

void ProductCategoryForm::startNew() {
    startEdit({});
}

void ProductCategoryForm::startEdit(const QVariantMap& category) {
    m_id = category.value(QStringLiteral("id")).toString();
    m_createdAt = category.value(QStringLiteral("createdAt")).toDateTime();
    m_name = category.value(QStringLiteral("name")).toString();
    ProductCategory named{};
    named.name = m_name;
    m_iconCode = category.value(QStringLiteral("iconCode"), categoryIconCode(named)).toLongLong();
    m_colorValue = category.value(QStringLiteral("colorValue"), categoryColorValue(named)).toLongLong();
    m_nameError.clear();
    m_openedName = m_name;
    m_marked = false;
    emit opened();
    emit valuesChanged();
}

void ProductCategoryForm::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    emit valuesChanged();
}

void ProductCategoryForm::setIconCode(qint64 iconCode) {
    m_iconCode = iconCode;
    m_marked = true;
    emit valuesChanged();
}

void ProductCategoryForm::setColorValue(qint64 colorValue) {
    m_colorValue = colorValue;
    m_marked = true;
    emit valuesChanged();
}

void ProductCategoryForm::submit() {
    if (m_busy || !m_commands)
        return;
    m_nameError = categoryNameError(m_name);
    emit valuesChanged();
    if (m_nameError.isEmpty())
        spawn(save());
}

QCoro::Task<> ProductCategoryForm::save() {
    QPointer<ProductCategoryForm> self(this);
    setBusy(true);
    std::optional<ProductCategory> existing;
    if (editing()) {
        ProductCategory row{};
        row.id = m_id;
        row.createdAt = m_createdAt;
        existing = row;
    }
    QString failure;
    try {
        co_await m_commands->save(existing, m_name, m_iconCode, m_colorValue);
    } catch (...) {
        failure = categoryWriteFailure(std::current_exception());
    }
    if (!self)
        co_return;
    setBusy(false);
    if (!failure.isEmpty()) {
        emit failed(failure);
        co_return;
    }
    // The saved values are the new starting point: closing asks nothing.
    m_openedName = m_name;
    m_marked = false;
    emit valuesChanged();
    emit saved();
}

void ProductCategoryForm::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace brixo
