#include "app/font_database_preload.h"

#include <QFontDatabase>
#include <QStringList>

namespace brixo {

std::jthread preloadFontDatabase() {
    // The font database is guarded by its own lock: a font asked for meanwhile waits for this reading.
    return std::jthread([] { static_cast<void>(QFontDatabase::families()); });
}

} // namespace brixo
