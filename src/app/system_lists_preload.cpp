#include "app/system_lists_preload.h"

#include <QFontDatabase>
#include <QImageReader>

namespace brixo {

std::jthread preloadSystemLists() {
    // Both lists are guarded by their own locks: a question asked meanwhile waits for the reading.
    return std::jthread([] {
        static_cast<void>(QFontDatabase::families());
        static_cast<void>(QImageReader::supportedImageFormats());
    });
}

} // namespace brixo
