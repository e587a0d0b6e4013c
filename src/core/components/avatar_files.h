#pragma once

#include <QString>

namespace brixo {

// The avatars folder of this PC: "avatars" in the application data folder.
[[nodiscard]] QString avatarsFolder();

// The file that a stored avatar value names on this PC: its last path component (after '/' or '\') inside
// the folder, so that a full path stored by an older version still shows and nothing outside the folder is
// ever opened. Empty when the value is empty or names no file there.
[[nodiscard]] QString resolveAvatarFile(const QString& folder, const QString& stored);

} // namespace brixo
