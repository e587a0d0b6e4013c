#include "app/startup_preload.h"

#include "core/icons/icon_table.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>

namespace brixo {

std::jthread preloadSystemLists() {
    // Both lists are guarded by their own locks: a question asked meanwhile waits for the reading.
    return std::jthread([] {
        static_cast<void>(QFontDatabase::families());
        static_cast<void>(QImageReader::supportedImageFormats());
    });
}

void openIconFont() {
    // The face is shared by every size of the font on this thread.
    static_cast<void>(QFontMetricsF(QFont(iconFontFamily())).height());
}

} // namespace brixo
