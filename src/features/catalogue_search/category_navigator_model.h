#pragma once

#include "data/database/watch_handle.h"
#include "data/providers/repository_providers.h"
#include "data/records/product_category.h"
#include "features/catalogue_search/product_category_selection.h"
#include "features/catalogue_search/product_search_model.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brixo {

// The choices of the category navigator: all products, those without a category, then every category by
// name. It reads and writes the selection of its search; an entry is highlighted only when it is the
// selection, so a deleted selected category leaves none highlighted.
class CategoryNavigatorModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(brixo::ProductSearchModel* search READ search WRITE setSearch NOTIFY dependenciesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // A failing category list shows nothing at all.
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)

public:
    enum Role {
        LabelRole = Qt::UserRole,
        IconNameRole, // the two fixed entries draw a named icon
        IconCodeRole, // a category's stored or derived icon code
        ColorRole,    // the category's colour, or transparent for none
        SelectedRole,
    };

    explicit CategoryNavigatorModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] RepositoryProviders* repositories() const { return m_repositories; }
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] ProductSearchModel* search() const { return m_search; }
    void setSearch(ProductSearchModel* search);
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool failed() const { return m_failed; }

    [[nodiscard]] ProductCategorySelection selectionAt(int row) const;
    Q_INVOKABLE void choose(int row);

signals:
    void dependenciesChanged();
    void stateChanged();

private:
    void restart();
    void selectionChanged();

    QPointer<RepositoryProviders> m_repositories;
    QPointer<ProductSearchModel> m_search;
    WatchHandle m_watch;
    std::vector<ProductCategory> m_categories;
    bool m_loading = false;
    bool m_failed = false;
};

} // namespace brixo
