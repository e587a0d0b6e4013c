#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace brixo {

class AppDatabase;
class Connection;

// The stored images of a product or an ingredient row; none for another entity or an unknown id.
[[nodiscard]] std::optional<QList<QByteArray>> getEntityImages(AppDatabase& database, Connection& connection,
                                                               const QString& entity, const QString& id);
// By the leading bytes: PNG, JPEG, GIF, WebP, else "application/octet-stream".
[[nodiscard]] QByteArray detectImageContentType(const QByteArray& image);

// The entity, id and index of an image path, /api/images/<entity>/<id>/<index> with each segment
// percent-decoded on its own; none with fewer segments. An index that is not a number is 0.
struct ImagePath {
    QString entity;
    QString id;
    int index = 0;
};
[[nodiscard]] std::optional<ImagePath> parseImagePath(const QByteArray& encodedPath);

// A whole HTTP/1.1 answer with the CORS headers every route carries: 200 with the image and its type,
// or 404 or 500 without a body. Written once the image has been read, when the request is long gone.
[[nodiscard]] QByteArray imageResponse(int status, const QByteArray& image = {});

} // namespace brixo
