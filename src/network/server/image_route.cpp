/*
 * Serves stored images over HTTP, from the request path to the bytes of the answer. parseImagePath
 * yields the entity and id that getEntityImages takes to read a row's images. imageResponse wraps
 * one image in a complete answer and asks detectImageContentType for its type.
 */
#include "network/server/image_route.h"

#include "data/app_database/app_database.h"

#include <QUrl>

namespace brixo {

std::optional<QList<QByteArray>> getEntityImages(AppDatabase& database, Connection& connection,
                                                 const QString& entity, const QString& id) {
    if (entity == QLatin1String("product")) {
        if (std::optional<Product> product = database.productsDao().getProductById(connection, id))
            return product->images;
    } else if (entity == QLatin1String("ingredient")) {
        if (std::optional<Ingredient> ingredient = database.ingredientsDao().getById(connection, id))
            return ingredient->images;
    }
    // Reached for an unknown entity or a missing row; a row that has no images returns an empty
    // list instead.
    return std::nullopt;
}

QByteArray detectImageContentType(const QByteArray& image) {
    // Does not check the length, so the caller must first make sure that the image reaches past
    // the last byte compared.
    const auto startsWith = [&image](std::initializer_list<unsigned char> bytes, qsizetype at = 0) {
        qsizetype i = at;
        for (const unsigned char byte : bytes)
            if (static_cast<unsigned char>(image[i++]) != byte)
                return false;
        return true;
    };
    if (image.size() < 3)
        return QByteArrayLiteral("application/octet-stream");
    if (startsWith({0x89, 0x50, 0x4E}))
        return QByteArrayLiteral("image/png");
    if (startsWith({0xFF, 0xD8, 0xFF}))
        return QByteArrayLiteral("image/jpeg");
    if (startsWith({0x47, 0x49, 0x46}))
        return QByteArrayLiteral("image/gif");
    // Compares bytes 0, 1, 8 and 9, hence the separate length check; the RIFF size field lies
    // between them.
    if (image.size() >= 12 && startsWith({0x52, 0x49}) && startsWith({0x57, 0x45}, 8))
        return QByteArrayLiteral("image/webp");
    return QByteArrayLiteral("application/octet-stream");
}

std::optional<ImagePath> parseImagePath(const QByteArray& encodedPath) {
    // Splitting comes before decoding, so an encoded slash stays inside its segment.
    // "/api/images/product/7/0" leaves five parts once the empty one is dropped, with the entity
    // at position 2.
    const QList<QByteArray> segments = encodedPath.split('/');
    QStringList parts;
    for (const QByteArray& segment : segments)
        if (!segment.isEmpty())
            parts.push_back(QUrl::fromPercentEncoding(segment));
    if (parts.size() < 5)
        return std::nullopt;
    bool isNumber = false;
    const int index = parts[4].toInt(&isNumber);
    return ImagePath{parts[2], parts[3], isNumber ? index : 0};
}

QByteArray imageResponse(int status, const QByteArray& image) {
    // Any status other than 200 and 404 gets the reason text of a 500.
    const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Internal Server Error";
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    answer += "Access-Control-Allow-Origin: *\r\n"
              "Access-Control-Allow-Methods: GET, POST, OPTIONS\r\n"
              "Access-Control-Allow-Headers: Content-Type\r\n";
    if (status == 200)
        answer += "Content-Type: " + detectImageContentType(image) + "\r\n";
    answer += "Content-Length: " + QByteArray::number(status == 200 ? image.size() : 0) + "\r\n\r\n";
    if (status == 200)
        answer += image;
    return answer;
}

} // namespace brixo
