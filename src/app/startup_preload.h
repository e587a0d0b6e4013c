#pragma once

#include <thread>

namespace brixo {

// Reads two of the system's lists on a thread of its own: the fonts and the image-format plugins. The
// Material style asks for a font while the window's QML loads, and that first question reads the whole
// font configuration (a tenth of a start's work); the start-up page's logo is the first picture, and its
// decoder is chosen from the plugins' list, read from every plugin's metadata. Begun right after the
// application object, the readings run beside the composition root and the QML engine's set-up instead of
// holding up the window. Keep the thread until before the application object goes: its destruction waits
// for the readings.
[[nodiscard]] std::jthread preloadSystemLists();

// Opens the outlined icon font on the calling thread, the one the window draws on: the font is stored
// compressed (WOFF2) and unpacked when its face opens, a fifth of the start-up page's own work, while
// the window's QML can be compiling meanwhile. A thread of its own would not do: each thread opens its
// font faces anew.
void openIconFont();

} // namespace brixo
