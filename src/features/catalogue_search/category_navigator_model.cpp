/*
 * Presents two fixed entries followed by the repository's categories, and ties them to the
 * selection of a product search. Setting the repositories, or their repositoriesChanged signal,
 * leads to restart(), which replaces the subscription; each list that arrives resets the rows, and
 * an error empties them. The selection is not stored here: choose() writes it to the search, whose
 * selectionChanged signal then comes back to refresh the highlight.
 */
#include "features/catalogue_search/category_navigator_model.h"

#include "core/icons/app_icons.h"
#include "core/icons/icon_search.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/product_category_repository.h"
#include "features/catalogue_search/product_search_model.h"

#include <QColor>

namespace brixo {
namespace {

// Category i sits at row i + 2: with three categories there are five rows, and row 4 is
// m_categories[2].
constexpr int kFixedEntries = 2;

} // namespace

CategoryNavigatorModel::CategoryNavigatorModel(QObject* parent)
    : QAbstractListModel(parent) {}

int CategoryNavigatorModel::rowCount(const QModelIndex& parent) const {
    // A failure hides the two fixed entries as well; before the first list arrives they are
    // already shown.
    return parent.isValid() || m_failed ? 0 : kFixedEntries + int(m_categories.size());
}

QVariant CategoryNavigatorModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const ProductCategory* category =
        row >= kFixedEntries ? &m_categories[std::size_t(row - kFixedEntries)] : nullptr;
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return category ? category->name : row == 0 ? currentL10n().sTodos() : currentL10n().sSinCategoria();
    case IconNameRole:
        return category ? QString() : row == 0 ? QStringLiteral("apps") : QStringLiteral("label_off");
    case IconCodeRole:
        if (!category)
            return QVariant();
        return category->iconCode ? iconByCodePoint(category->iconCode)
                                  : productCategoryIconForName(category->name);
    case ColorRole:
        if (!category)
            return QColor(Qt::transparent);
        return QColor::fromRgba(category->colorValue ? QRgb(*category->colorValue)
                                                     : QRgb(productCategoryColorForName(category->name)));
    case SelectedRole:
        return m_search && m_search->selection() == selectionAt(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryNavigatorModel::roleNames() const {
    return {{LabelRole, "label"},
            {IconNameRole, "iconName"},
            {IconCodeRole, "iconCode"},
            {ColorRole, "entryColor"},
            {SelectedRole, "selected"}};
}

void CategoryNavigatorModel::setRepositories(RepositoryProviders* repositories) {
    if (repositories == m_repositories)
        return;
    // The pointer is null if the old object was destroyed, and its connections went with it.
    if (m_repositories)
        disconnect(m_repositories, nullptr, this, nullptr);
    m_repositories = repositories;
    if (m_repositories)
        connect(m_repositories, &RepositoryProviders::repositoriesChanged, this,
                &CategoryNavigatorModel::restart);
    emit dependenciesChanged();
    restart();
}

void CategoryNavigatorModel::setSearch(ProductSearchModel* search) {
    if (search == m_search)
        return;
    if (m_search)
        disconnect(m_search, nullptr, this, nullptr);
    m_search = search;
    if (m_search)
        connect(m_search, &ProductSearchModel::selectionChanged, this,
                &CategoryNavigatorModel::selectionChanged);
    emit dependenciesChanged();
    selectionChanged();
}

ProductCategorySelection CategoryNavigatorModel::selectionAt(int row) const {
    // These two rows must stay in step with the labels and icons that data() gives rows 0 and 1.
    if (row == 0)
        return ProductCategorySelection::all();
    if (row == 1)
        return ProductCategorySelection::uncategorized();
    return ProductCategorySelection::byCategory(m_categories[std::size_t(row - kFixedEntries)].id);
}

void CategoryNavigatorModel::choose(int row) {
    // selectionAt() indexes m_categories unchecked, so the range is tested here; after a failure
    // rowCount() is 0 and no row is accepted.
    if (m_search && row >= 0 && row < rowCount())
        m_search->select(selectionAt(row));
}

void CategoryNavigatorModel::restart() {
    // Stopped before the check, so that losing the repositories also ends the old subscription;
    // the rows already held stay.
    m_watch.stop();
    if (!m_repositories)
        return;
    m_loading = true;
    emit stateChanged();
    const auto onCategories = [this](std::vector<ProductCategory> categories) {
        beginResetModel();
        m_categories = std::move(categories);
        m_loading = false;
        // Changed inside the reset because rowCount() depends on it as well as on the categories.
        m_failed = false;
        endResetModel();
        emit stateChanged();
    };
    const auto onError = [this](std::exception_ptr) {
        beginResetModel();
        m_categories.clear();
        m_loading = false;
        m_failed = true;
        endResetModel();
        emit stateChanged();
    };
    // Starting the watch can itself throw; that takes the same path as an error delivered later.
    try {
        m_watch = m_repositories->productCategoryRepository()->watchAll().listen(onCategories, this, onError);
    } catch (...) {
        onError(std::current_exception());
    }
}

void CategoryNavigatorModel::selectionChanged() {
    // The row selected before is not remembered, so every row is told to reread its highlight.
    // With no rows there is no valid index to send.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
}

} // namespace brixo
