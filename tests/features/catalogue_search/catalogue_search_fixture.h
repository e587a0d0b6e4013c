#pragma once

#include "core/components/inventory_item_view_model.h"
#include "core/export/save_file_chooser.h"
#include "core/notifications/notification_center.h"
#include "data/providers/catalogue_commands.h"
#include "data/providers/point_of_sale_ports.h"
#include "data/providers/repository_providers.h"
#include "data/repositories/sync_test_scope.h"

#include <QColor>
#include <QTemporaryDir>

namespace brixo::test {

class NoOpenCarts : public OpenCartUpdates {
public:
    QCoro::Task<> refreshProductInCart(ProductViewModel) override { co_return; }
    QCoro::Task<> clearAreaForCartItems(QString) override { co_return; }
};

// Answers every save request with a file of its folder, or none when it is set to cancel.
class FolderChooser : public SaveFileChooser {
public:
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString title, QString suggestedName) override {
        lastTitle = title;
        lastName = suggestedName;
        // A copy: co_return would move the member away.
        std::optional<QString> answer = path;
        co_return answer;
    }

    std::optional<QString> path;
    QString lastTitle;
    QString lastName;
};

struct ProductSeed {
    QString id;
    QString name;
    QString code;
    bool active = true;
    std::optional<QString> categoryId;
};

// A small PNG of one colour.
[[nodiscard]] QByteArray pictureOf(const QColor& color);

// A server PC's catalogue on a real database file.
struct CatalogueSearchFixture {
    CatalogueSearchFixture();

    // Each seed is newer than the ones before it.
    void addProducts(const std::vector<ProductSeed>& seeds);
    void addIngredient(const QString& id, const QString& name, const QString& code);
    void addCategory(const QString& id, const QString& name, std::optional<qint64> icon = {},
                     std::optional<qint64> color = {});
    // Stores the product's one picture, as an editor does: its update time moves on.
    void setPicture(const QString& productId, const QByteArray& picture);
    // Lets the watches deliver what the writes so far caused.
    void settle();

    SyncTestScope scope;
    RepositoryProviders repositories{scope.db.app(), scope.interceptor, scope.mode};
    NotificationCenter notifications;
    NoOpenCarts carts;
    CatalogueCommands commands{repositories, scope.db.app(), notifications, carts};
    QStringList notices;
    QTemporaryDir folder;
    FolderChooser chooser;
    qint64 m_created = 1700000000;
};

} // namespace brixo::test
