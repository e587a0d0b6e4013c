#pragma once

#include <thread>

namespace brixo {

// Reads the system's fonts on a thread of its own. The Material style asks for a font while the window's
// QML loads, and that first question reads the whole font configuration (a tenth of a start's work); begun
// right after the application object, the reading runs beside the composition root and the QML engine's
// set-up instead of holding up the window. Keep the thread until before the application object goes: its
// destruction waits for the reading.
[[nodiscard]] std::jthread preloadFontDatabase();

} // namespace brixo
