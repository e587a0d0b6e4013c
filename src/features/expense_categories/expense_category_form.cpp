#include "features/expense_categories/expense_category_form.h"

#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "data/records/expense_category.h"
#include "features/expense_categories/expense_category_icon.h"

namespace brixo {

ExpenseCategoryForm::ExpenseCategoryForm(QObject* parent)
    : EditForm(friendlyWriteFailure, parent) {
    startNew();
}

void ExpenseCategoryForm::startNew() {
    startEdit({});
}

void ExpenseCategoryForm::startEdit(const QVariantMap& category) {
    m_createdAt = category.value(QStringLiteral("createdAt")).toDateTime();
    m_name = category.value(QStringLiteral("name")).toString();
    m_iconCode = category.value(QStringLiteral("iconCode"), ExpenseCategoryIcon::forName(m_name)).toLongLong();
    m_colorValue =
        category.value(QStringLiteral("colorValue"), qint64(ExpenseCategoryIcon::colorForName(m_name))).toLongLong();
    m_nameError.clear();
    open(category.value(QStringLiteral("id")).toString());
}

bool ExpenseCategoryForm::check() {
    m_nameError = m_name.trimmed().isEmpty() ? currentL10n().sElNombreEsObligatorio() : QString();
    emit valuesChanged();
    return m_nameError.isEmpty();
}

QCoro::Task<> ExpenseCategoryForm::write() {
    std::optional<ExpenseCategory> existing;
    if (editing()) {
        ExpenseCategory row{};
        row.id = id();
        row.createdAt = m_createdAt;
        existing = row;
    }
    QCoro::Task<QString> saving = m_commands->save(existing, m_name, m_iconCode, m_colorValue);
    m_savedName = co_await std::move(saving);
}

} // namespace brixo
