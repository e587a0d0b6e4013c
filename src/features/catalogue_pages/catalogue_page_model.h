#pragma once

#include "core/components/inventory_item_details.h"
#include "data/database/watch_handle.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace brixo {

class CatalogueItemsModel;
class RepositoryProviders;

// What a catalogue page reads off its search's rows: the item its editor opens with and the item of the
// details dialog. It follows the areas while it has repositories, so that the details name a product's
// area.
class CataloguePageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("data/providers/repository_providers.h")
    Q_MOC_INCLUDE("features/catalogue_search/catalogue_items_model.h")
    Q_PROPERTY(brixo::RepositoryProviders* repositories READ repositories WRITE setRepositories NOTIFY
                   repositoriesChanged)
    Q_PROPERTY(brixo::InventoryItemDetails* details READ details CONSTANT)

public:
    explicit CataloguePageModel(QObject* parent = nullptr);
    ~CataloguePageModel() override;

    [[nodiscard]] RepositoryProviders* repositories() const;
    void setRepositories(RepositoryProviders* repositories);
    [[nodiscard]] InventoryItemDetails* details() { return &m_details; }

    // The row's ProductViewModel (with its recipe) or IngredientViewModel; empty for a row not shown.
    Q_INVOKABLE [[nodiscard]] QVariant itemAt(brixo::CatalogueItemsModel* search, int row) const;
    // The details show the row's item; false for a row not shown.
    Q_INVOKABLE bool showDetails(brixo::CatalogueItemsModel* search, int row);

signals:
    void repositoriesChanged();

private:
    void followAreas();

    QPointer<RepositoryProviders> m_repositories;
    InventoryItemDetails m_details;
    WatchHandle m_areasWatch;
};

} // namespace brixo
