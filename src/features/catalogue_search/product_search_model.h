#pragma once

#include "features/catalogue_search/catalogue_items_model.h"
#include "features/catalogue_search/product_category_selection.h"

#include <QDateTime>
#include <QUrl>

namespace brixo {

struct ProductWithIngredients;

// The product search of one screen: active products only unless showInactive, then the chosen category,
// then the query against name and code. The category panel's collapsed flag is part of the same state.
//
// The list arrives without pictures. A row's pictures are read by id when a view first asks for its image,
// and again when the product's pictures may have changed (a newer update time or another stored size);
// until then the row keeps showing the pictures read before. A product carries its pictures (productAt,
// itemAt) once they are read for the version the list holds.
class ProductSearchModel : public CatalogueItemsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showInactive READ showInactive WRITE setShowInactive NOTIFY showInactiveChanged)
    Q_PROPERTY(brixo::ProductCategorySelection selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(bool panelCollapsed READ panelCollapsed NOTIFY panelCollapsedChanged)

public:
    explicit ProductSearchModel(QObject* parent = nullptr);

    [[nodiscard]] bool showInactive() const { return m_showInactive; }
    void setShowInactive(bool showInactive);
    [[nodiscard]] ProductCategorySelection selection() const { return m_selection; }
    void select(const ProductCategorySelection& selection);
    [[nodiscard]] bool panelCollapsed() const { return m_panelCollapsed; }
    // Flips the flag and answers its new value.
    Q_INVOKABLE bool togglePanel();

    [[nodiscard]] const ProductViewModel& productAt(int row) const;

signals:
    void showInactiveChanged();
    void selectionChanged();
    void panelCollapsedChanged();

protected:
    [[nodiscard]] QVariant rowData(const InventoryItemViewModel& item, int role) const override;
    WatchHandle listen(RepositoryProviders& repositories) override;
    [[nodiscard]] Filter filter(const QString& normalizedQuery) const override;
    [[nodiscard]] ExportSpec
    exportSpec(const std::vector<const InventoryItemViewModel*>& shown) const override;

private:
    // Which pictures a product has: they changed when either part did.
    struct PicturesVersion {
        std::optional<QDateTime> updatedAt;
        qint64 storedSize = 0;
        bool operator==(const PicturesVersion&) const = default;
    };
    struct Pictures {
        PicturesVersion version;
        std::optional<QList<PlatformImage>> images;
        QUrl firstSource;
        std::optional<PicturesVersion> reading;
    };

    // The listed products as items, and the version of each one's pictures.
    [[nodiscard]] static Items itemsOf(const std::vector<ProductWithIngredients>& products,
                                       QHash<QString, PicturesVersion>& versions);
    // A new list arrives: forgets the pictures of products gone or without any, keeps the others.
    void picturesArrived(Items& items, const QHash<QString, int>& index,
                         QHash<QString, PicturesVersion> versions);
    void readPictures(const QString& productId, const PicturesVersion& version) const;
    QCoro::Task<> runPicturesRead(QString productId, PicturesVersion version);
    void picturesRead(const QString& productId, const PicturesVersion& version,
                      const std::optional<QList<QByteArray>>& stored);

    // The version of each listed product's pictures.
    QHash<QString, PicturesVersion> m_versions;
    // Read lazily, from const data().
    mutable QHash<QString, Pictures> m_pictures;
    bool m_showInactive = false;
    ProductCategorySelection m_selection;
    bool m_panelCollapsed = false;
};

} // namespace brixo
