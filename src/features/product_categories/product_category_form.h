#pragma once

#include "core/forms/category_form.h"
#include "features/product_categories/product_category_commands.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The product category dialog's values, over the category commands. Changed while the name differs from
// the opening one or since the icon or colour was picked.
class ProductCategoryForm : public CategoryForm {
    Q_OBJECT
    Q_MOC_INCLUDE("features/product_categories/product_category_commands.h")
    QML_ELEMENT
    Q_PROPERTY(brixo::ProductCategoryCommands* commands MEMBER m_commands NOTIFY commandsChanged)

public:
    explicit ProductCategoryForm(QObject* parent = nullptr);

signals:
    void commandsChanged();

private:
    [[nodiscard]] bool canWrite() const override { return !m_commands.isNull(); }
    [[nodiscard]] QCoro::Task<> write() override;

    QPointer<ProductCategoryCommands> m_commands;
};

} // namespace brixo
