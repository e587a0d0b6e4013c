/*
 * Gives the shared category form its icon and colour suggestions from the expense keywords, and
 * sends the form's values to ExpenseCategoryCommands::save. The constructor opens it on a new
 * category.
 */
#include "features/expense_categories/expense_category_form.h"

#include "core/notifications/friendly_error_message.h"
#include "data/records/expense_category.h"
#include "features/expense_categories/expense_category_icon.h"

namespace brixo {

ExpenseCategoryForm::ExpenseCategoryForm(QObject* parent)
    : CategoryForm(
          friendlyWriteFailure, [](const QString& name) { return ExpenseCategoryIcon::forName(name); },
          [](const QString& name) { return qint64(ExpenseCategoryIcon::colorForName(name)); }, parent) {
    startNew();
}

QCoro::Task<> ExpenseCategoryForm::write() {
    std::optional<ExpenseCategory> existing;
    // A filled `existing` makes save update this id; left empty, it makes save create a row.
    if (editing()) {
        ExpenseCategory row{};
        row.id = id();
        row.createdAt = createdAt();
        existing = row;
    }
    QCoro::Task<QString> saving = m_commands->save(existing, name(), iconCode(), colorValue());
    // Set before valuesChanged, so that readers of savedName get the new text.
    m_savedName = co_await std::move(saving);
    emit valuesChanged();
}

} // namespace brixo
