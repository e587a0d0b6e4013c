#pragma once

#include <QHash>
#include <QString>

namespace brixo {

// What the picture services know the catalogue's names by.

// Encyclopedia article titles that differ from the catalogue name.
[[nodiscard]] const QHash<QString, QString>& photoTitleOverrides();
// Picture names on the ingredient-image service.
[[nodiscard]] const QHash<QString, QString>& photoImageSlugs();
// File names on the media service.
[[nodiscard]] const QHash<QString, QString>& photoMediaFiles();

} // namespace brixo
