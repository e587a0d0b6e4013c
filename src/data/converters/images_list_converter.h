#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace brixo {

// The stored form of an image list: the UTF-8 bytes of a compact JSON array holding one standard
// base64 string per image, in list order. An empty list is stored as "[]", never as NULL.
class ImagesListConverter {
public:
    [[nodiscard]] static QByteArray toSql(const QList<QByteArray>& images);
    // Throws ConversionError for bytes that are not UTF-8, not JSON, not an array, or hold an
    // element that is not a correctly padded base64 string (standard or URL-safe alphabet).
    [[nodiscard]] static QList<QByteArray> fromSql(const QByteArray& stored);
};

// Strict base64: length a multiple of four, "=" only as final padding, either alphabet.
// Throws ConversionError on any other text.
[[nodiscard]] QByteArray decodeBase64Strict(QByteArrayView text);

} // namespace brixo
