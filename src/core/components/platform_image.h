#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

namespace brixo {

// A picture held in memory. Equal when name, size and every byte are equal, so a list of them in a form
// compares by content.
struct PlatformImage {
    QString name;
    qint64 size = 0;
    QByteArray bytes;

    // One image per byte array; the name only tells them apart while the program runs.
    [[nodiscard]] static QList<PlatformImage> fromBytesList(const QList<QByteArray>& list);
    [[nodiscard]] QString toString() const;
    bool operator==(const PlatformImage&) const = default;
};

[[nodiscard]] size_t qHash(const PlatformImage& image, size_t seed = 0);
// Diagnostic text of a list of images, as the editors' values show them: "[image, image]".
[[nodiscard]] QString textOf(const QList<PlatformImage>& images);

// The dropped files the image picker keeps: those ending in an image extension, ignoring case.
[[nodiscard]] QStringList droppedImagePaths(const QStringList& paths);

// The business logo stored as Base64 text; nothing for an empty or invalid text.
[[nodiscard]] std::optional<QByteArray> decodeBusinessLogo(const std::optional<QString>& text);

} // namespace brixo

Q_DECLARE_METATYPE(brixo::PlatformImage)
