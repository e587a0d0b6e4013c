/*
 * Seeds the catalogue tables through plain SQL and records the notices sent while a test runs.
 * Products and ingredients take their creation time from one shared counter, so each new row is
 * newer than the last, whichever table it goes to.
 */
#include "catalogue_search_fixture.h"

#include "data/converters/images_list_converter.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace brixo::test {

// The bytes are a complete PNG file, encoded in memory through a buffer that writes into the
// returned array.
QByteArray pictureOf(const QColor& color) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

CatalogueSearchFixture::CatalogueSearchFixture() {
    QObject::connect(&notifications, &NotificationCenter::notice,
                     [this](const QString& message) { notices.append(message); });
}

void CatalogueSearchFixture::addProducts(const std::vector<ProductSeed>& seeds) {
    for (const auto& seed : seeds) {
        // A seed without a category binds an empty value. The counter is raised before use, so the
        // first row gets 1700000001.
        scope.db.execute(
            QStringLiteral("INSERT INTO products (id, name, code, stock, stock_min, unitary_price_buy, "
                           "unitary_price_sell, active, category_id, created_at) "
                           "VALUES (?, ?, ?, 10, 2, 1.5, 3.25, ?, ?, ?)"),
            {seed.id, seed.name, seed.code, seed.active ? 1 : 0,
             seed.categoryId ? SqlValue(*seed.categoryId) : SqlValue(), ++m_created});
    }
}

void CatalogueSearchFixture::addIngredient(const QString& id, const QString& name, const QString& code) {
    scope.db.execute(
        QStringLiteral("INSERT INTO ingredients (id, name, code, unitary_price_buy, stock, stock_min, "
                       "unit, created_at) VALUES (?, ?, ?, 0.5, 2.5, 1, 'kg', ?)"),
        {id, name, code, ++m_created});
}

void CatalogueSearchFixture::addCategory(const QString& id, const QString& name, std::optional<qint64> icon,
                                         std::optional<qint64> color) {
    scope.db.execute(
        QStringLiteral(
            "INSERT INTO product_categories (id, name, icon_code, color_value) VALUES (?, ?, ?, ?)"),
        {id, name, icon ? SqlValue(*icon) : SqlValue(), color ? SqlValue(*color) : SqlValue()});
}

void CatalogueSearchFixture::setPicture(const QString& productId, const QByteArray& picture) {
    // COALESCE matters for a product never updated: NULL + 1 would stay NULL, while this gives 1,
    // then 2.
    scope.db.execute(
        QStringLiteral("UPDATE products SET images = ?, updated_at = COALESCE(updated_at, 0) + 1 "
                       "WHERE id = ?"),
        {ImagesListConverter::toSql({picture}), productId});
}

void CatalogueSearchFixture::settle() {
    // Repeated because handling one delivery can start further work that needs another round.
    for (int i = 0; i < 5; ++i) {
        scope.db.settle();
        QTest::qWait(5);
    }
}

} // namespace brixo::test
