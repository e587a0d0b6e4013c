#pragma once

#include "core/components/platform_image.h"
#include "data/enums/unit_type.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brixo {

class AppDatabase;
class NotificationCenter;
class OpenCartUpdates;
class RepositoryProviders;

struct ProductForm {
    bool active = true;
    std::optional<QString> areaId;
    std::optional<QString> categoryId;
    QString code;
    std::optional<QString> description;
    std::optional<QList<PlatformImage>> images;
    // Ingredient id and quantity per product unit; empty for a product without recipe.
    std::vector<std::pair<QString, double>> ingredients;
    QString name;
    qint64 stock = 0;
    // The stock shown when the form opened: an edit applies only the difference, so that sales made while
    // the form was open are kept.
    qint64 openedStock = 0;
    qint64 stockMin = 0;
    double unitaryPriceBuy = 0;
    double unitaryPriceSell = 0;
};

struct IngredientForm {
    QString code;
    std::optional<QString> description;
    std::optional<QList<PlatformImage>> images;
    QString name;
    double stock = 0;
    double openedStock = 0; // as for products
    double stockMin = 0;
    UnitType unit = UnitType::piece;
    double unitaryPriceBuy = 0;
};

// The writes behind the product and ingredient forms and lists. A failed create or update is notified and
// thrown as the general AppException carrying the error; steps already done stay done.
class CatalogueCommands {
public:
    CatalogueCommands(RepositoryProviders& repositories, AppDatabase& database,
                      NotificationCenter& notifications, OpenCartUpdates& carts);

    [[nodiscard]] QCoro::Task<> createProduct(ProductForm form);
    // Brings the stored product and its recipe in line with the form; an id that matches no product does
    // nothing.
    [[nodiscard]] QCoro::Task<> updateProduct(QString id, ProductForm form);
    [[nodiscard]] QCoro::Task<> createIngredient(IngredientForm form);
    [[nodiscard]] QCoro::Task<> updateIngredient(QString id, IngredientForm form);
    // Refused, notified once and thrown as entity-in-use while this PC's own data still uses the item.
    [[nodiscard]] QCoro::Task<> deleteProductItem(QString productId);
    [[nodiscard]] QCoro::Task<> deleteIngredientItem(QString ingredientId);

private:
    [[noreturn]] void notifyAndRethrow();
    [[noreturn]] void refuseInUse(const QString& reason);

    RepositoryProviders& m_repositories;
    AppDatabase& m_database;
    NotificationCenter& m_notifications;
    OpenCartUpdates& m_carts;
};

} // namespace brixo
