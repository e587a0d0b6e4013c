#pragma once

#include <QByteArray>

namespace brixo {

// The stand-in picture of a catalogue row without a downloaded one: a 96 x 96 uncompressed 24-bit BMP, a
// checkerboard of 12-pixel squares in two colours taken from the row's 1-based position.
[[nodiscard]] QByteArray mockImageBytes(int seed);

} // namespace brixo
