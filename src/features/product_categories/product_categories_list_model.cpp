#include "features/product_categories/product_categories_list_model.h"

#include "core/l10n/l10n.h"
#include "core/notifications/friendly_error_message.h"
#include "core/services/task_spawner.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/product_category_repository.h"
#include "features/product_categories/product_category_rules.h"

#include <QColor>
#include <algorithm>

namespace brixo {

QString categoryWriteFailure(const std::exception_ptr& failure) {
    return currentL10n().sErrorErr(friendlyErrorMessage(currentL10n(), failure));
}

ProductCategoriesListModel::ProductCategoriesListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int ProductCategoriesListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ProductCategoriesListModel::data(const QModelIndex& index, int role) const {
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
    if (m_commands == commands)
        return;
    if (m_commands)
        disconnect(&m_commands->repositories(), nullptr, this, nullptr);
    m_commands = commands;
    if (m_commands)
        connect(&m_commands->repositories(), &RepositoryProviders::repositoriesChanged, this,
                &ProductCategoriesListModel::restart);
    emit commandsChanged();
    restart();
}

void ProductCategoriesListModel::restart() {
    m_watch = {};
    beginResetModel();
    m_categories.clear();
    endResetModel();
    m_error.clear();
    m_loading = m_commands != nullptr;
    emit stateChanged();
    if (!m_commands)
        return;
    auto fail = [this](const QString& text) {
        m_loading = false;
        m_error = text;
        emit stateChanged();
    };
    try {
        m_watch = m_commands->repositories().productCategoryRepository()->watchAll().listen(
            [this](std::vector<ProductCategory> categories) {
                beginResetModel();
                m_categories = std::move(categories);
                endResetModel();
                m_loading = false;
                m_error.clear();
                emit stateChanged();
            },
            this, [fail](std::exception_ptr failure) { fail(errorText(failure)); });
    } catch (...) {
        fail(errorText(std::current_exception()));
    }
}

QString ProductCategoriesListModel::countText() const {
    return currentL10n().sArg0Categorias(count());
}

QVariantMap ProductCategoriesListModel::categoryAt(int row) const {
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
    const auto found = std::find_if(m_categories.begin(), m_categories.end(),
                                    [&id](const ProductCategory& c) { return c.id == id; });
    return found == m_categories.end() ? nullptr : &*found;
}

void ProductCategoriesListModel::deleteCategory(const QString& id) {
    if (m_commands)
        spawn(runDelete(id));
}

QCoro::Task<> ProductCategoriesListModel::runDelete(QString id) {
    QPointer<ProductCategoriesListModel> self(this);
    QString failure;
    try {
        co_await m_commands->remove(id);
    } catch (...) {
        failure = categoryWriteFailure(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure.isEmpty())
        emit deleted();
    else
        emit failed(failure);
}

} // namespace brixo
