/*
 * Builds picture records from raw bytes, gives them a text form and a hash, and screens the input
 * pictures come from: dropped file paths by extension, and a stored logo by strict Base64
 * decoding.
 */
#include "core/components/platform_image.h"

#include <QHash>
#include <algorithm>

namespace brixo {

QList<PlatformImage> PlatformImage::fromBytesList(const QList<QByteArray>& list) {
    QList<PlatformImage> images;
    images.reserve(list.size());
    // The name is the address of the byte data in decimal, so equal pictures held in separate
    // buffers get different names. The record shares the buffer with the list rather than copying
    // it.
    for (const auto& bytes : list)
        images.append({QString::number(quintptr(bytes.constData())), bytes.size(), bytes});
    return images;
}

// Writes the bytes as hex pairs separated by blanks: the two bytes 1 and 255 give "01 ff".
QString PlatformImage::toString() const {
    return QStringLiteral("PlatformImage(name: %1, size: %2, bytes: %3)")
        .arg(name)
        .arg(size)
        .arg(QString::fromLatin1(bytes.toHex(' ')));
}

// Covers name, size and bytes; records that compare equal have to agree in all three to share a
// hash.
size_t qHash(const PlatformImage& image, size_t seed) {
    return qHashMulti(seed, image.name, image.size, image.bytes);
}

QString textOf(const QList<PlatformImage>& images) {
    QStringList parts;
    for (const PlatformImage& image : images)
        parts.append(image.toString());
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// Judges by the ending alone, without opening the file: "A.PNG" stays and "a.txt" goes. Order and
// duplicates are kept.
QStringList droppedImagePaths(const QStringList& paths) {
    static const QStringList extensions{".png", ".jpg", ".jpeg", ".gif", ".webp", ".bmp"};
    QStringList kept;
    for (const auto& path : paths)
        if (std::any_of(extensions.begin(), extensions.end(),
                        [&path](const QString& ext) { return path.endsWith(ext, Qt::CaseInsensitive); }))
            kept.append(path);
    return kept;
}

// Missing, empty and undecodable texts all give no logo. One stray character, even a line break,
// rejects the whole text instead of yielding part of a picture.
std::optional<QByteArray> decodeBusinessLogo(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    // Characters outside Latin-1 turn into '?', which the strict decoding refuses like any other stray one.
    auto result = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

} // namespace brixo
