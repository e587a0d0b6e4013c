#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace brixo {

// Downloaded installers live in a folder only the user can reach, so nobody else can plant or swap one.

// Creates the folder when missing and sets it to 0700. Refuses a folder that is a symbolic link or belongs
// to another user. The reason of a refusal, or empty.
[[nodiscard]] QString preparePrivateFolder(const QString& folder);

// The size of the pieces ownFileSha256 reads.
inline constexpr qsizetype ownFileChunk = 1 << 20;

// The lower-case hex SHA-256 of a regular file of the user's, opened without following a link and read in
// pieces of ownFileChunk; none for a missing file, a link, another user's file or one that can't be read.
[[nodiscard]] std::optional<QByteArray> ownFileSha256(const QString& path);

} // namespace brixo
