/*
 * Shows the product categories as a flat Qt list model fed by the repository's watch stream.
 * Setting the commands object both enables deletion and starts following the stream of its
 * repositories, so it comes before anything else. The model's own code never edits m_categories
 * row by row: it gives that vector to follow and only reads it elsewhere. Icon and colour pass
 * through the category rules, so roles and categoryAt agree.
 */
#include "features/product_categories/product_categories_list_model.h"

#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/product_category_repository.h"
#include "features/product_categories/product_category_rules.h"

#include <QColor>

namespace brixo {

ProductCategoriesListModel::ProductCategoriesListModel(QObject* parent)
    : LiveListModel(parent) {}

int ProductCategoriesListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_categories.size());
}

QVariant ProductCategoriesListModel::data(const QModelIndex& index, int role) const {
    // Also rejects rows past the end, which makes the unchecked subscript below valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProductCategory& category = m_categories[static_cast<size_t>(index.row())];
    switch (role) {
    case IdRole:
        return category.id;
    case NameRole:
    case Qt::DisplayRole:
        return category.name;
    case IconCodeRole:
        return categoryIconCode(category);
    case ColorValueRole:
        return categoryColorValue(category);
    case ColorRole:
        // The number is read as 0xAARRGGBB, alpha included: 4281558681 is 0xFF336699, an opaque
        // blue, while 0x336699 alone would be fully transparent.
        return QColor::fromRgba(static_cast<QRgb>(categoryColorValue(category)));
    default:
        return {};
    }
}

QHash<int, QByteArray> ProductCategoriesListModel::roleNames() const {
    return {{IdRole, "categoryId"},
            {NameRole, "name"},
            {IconCodeRole, "iconCode"},
            {ColorValueRole, "colorValue"},
            {ColorRole, "categoryColor"}};
}

void ProductCategoriesListModel::setCommands(ProductCategoryCommands* commands) {
    // Setting the same object again must not start a second watch of the stream.
    if (m_commands == commands)
        return;
    m_commands = commands;
    emit commandsChanged();
    // With no commands a null provider is passed, so the lambda's reference is formed only by
    // follow.
    follow(m_categories, commands ? &commands->repositories() : nullptr,
           [](RepositoryProviders& providers) { return providers.productCategoryRepository()->watchAll(); });
}

QString ProductCategoriesListModel::countText() const {
    return currentL10n().sArg0Categorias(count());
}

QVariantMap ProductCategoriesListModel::categoryAt(int row) const {
    // Covers the -1 that QML views use for no current row.
    if (row < 0 || row >= count())
        return {};
    const ProductCategory& category = m_categories[static_cast<size_t>(row)];
    return {{QStringLiteral("id"), category.id},
            {QStringLiteral("name"), category.name},
            {QStringLiteral("iconCode"), categoryIconCode(category)},
            {QStringLiteral("colorValue"), categoryColorValue(category)},
            {QStringLiteral("createdAt"), category.createdAt}};
}

const ProductCategory* ProductCategoriesListModel::find(const QString& id) const {
    // Do not keep the pointer across an update of m_categories, since a changed vector can move or
    // drop its elements.
    return findById(m_categories, id);
}

void ProductCategoriesListModel::deleteCategory(const QString& id) {
    // Without commands the call ends silently, with neither deleted() nor failed().
    if (!m_commands)
        return;
    spawnDeletion(m_commands->remove(id), friendlyWriteFailure);
}

} // namespace brixo
