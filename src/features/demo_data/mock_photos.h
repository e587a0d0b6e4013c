#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace brixo {

// The downloaded pictures of a run: catalogue pictures by "ing:" / "prod:" + name (at most one each) and the
// portraits in download order. Empty for a run without download.
struct MockPhotos {
    QHash<QString, QList<QByteArray>> byKey;
    QList<QByteArray> avatars;

    [[nodiscard]] std::optional<QByteArray> first(const QString& key) const {
        const auto found = byKey.constFind(key);
        if (found == byKey.constEnd() || found->isEmpty())
            return std::nullopt;
        return found->first();
    }
};

} // namespace brixo
