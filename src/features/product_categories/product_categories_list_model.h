#pragma once

#include "core/components/live_list_model.h"
#include "data/records/product_category.h"
#include "features/product_categories/product_category_commands.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// The categories screen's list, by name as the repository's stream gives them, with the count line and the
// confirmed deletion. Each row shows its stored icon and colour, else the ones its name suggests.
class ProductCategoriesListModel : public LiveListModel {
    Q_OBJECT
    Q_MOC_INCLUDE("features/product_categories/product_category_commands.h")
    QML_ELEMENT
    Q_PROPERTY(
        brixo::ProductCategoryCommands* commands READ commands WRITE setCommands NOTIFY commandsChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY stateChanged)

public:
    enum Role {
        IdRole = Qt::UserRole,
        NameRole,
        IconCodeRole,
        ColorValueRole,
        ColorRole,
    };
    Q_ENUM(Role)

    explicit ProductCategoriesListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] ProductCategoryCommands* commands() const { return m_commands; }
    void setCommands(ProductCategoryCommands* commands);
    [[nodiscard]] QString countText() const;
    [[nodiscard]] const std::vector<ProductCategory>& categories() const { return m_categories; }

    // The category of a row for the dialog: id, name, iconCode, colorValue (derived ones stand in).
    [[nodiscard]] Q_INVOKABLE QVariantMap categoryAt(int row) const;
    [[nodiscard]] const ProductCategory* find(const QString& id) const;
    // deleted() after the deletion; failed(message) leaves the confirmation open.
    Q_INVOKABLE void deleteCategory(const QString& id);

signals:
    void commandsChanged();

private:
    QPointer<ProductCategoryCommands> m_commands;
    std::vector<ProductCategory> m_categories;
};

} // namespace brixo
