#pragma once

#include "core/forms/category_form.h"
#include "features/expense_categories/expense_category_commands.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The expense category dialog's values, over the category writes; after a save savedName holds the stored
// (trimmed) name.
class ExpenseCategoryForm : public CategoryForm {
    Q_OBJECT
    Q_MOC_INCLUDE("features/expense_categories/expense_category_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::ExpenseCategoryCommands* commands MEMBER m_commands NOTIFY commandsChanged)
    Q_PROPERTY(QString savedName READ savedName NOTIFY valuesChanged)

public:
    explicit ExpenseCategoryForm(QObject* parent = nullptr);

    [[nodiscard]] QString savedName() const { return m_savedName; }

signals:
    void commandsChanged();

private:
    [[nodiscard]] bool canWrite() const override { return !m_commands.isNull(); }
    [[nodiscard]] QCoro::Task<> write() override;

    QPointer<ExpenseCategoryCommands> m_commands;
    QString m_savedName;
};

} // namespace brixo
