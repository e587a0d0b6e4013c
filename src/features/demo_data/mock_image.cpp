/*
 * Builds the whole BMP file in memory, header first and pixels after it; the seed decides only the
 * two colours, so every result is 27,702 bytes long.
 */
#include "features/demo_data/mock_image.h"

#include <algorithm>
#include <array>

namespace brixo {

namespace {

constexpr int side = 96;
constexpr int square = 12;
constexpr int headerSize = 54;
// BMP rows are padded to a multiple of four bytes; 288 already is one, so the pixel loop writes no
// padding. Another side must keep that.
constexpr int rowBytes = side * 3;
constexpr int fileSize = headerSize + rowBytes * side;

void putLittleEndian(QByteArray& bytes, int offset, quint32 value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Between 0 and 169 even for a negative seed, whose remainder is negative too; the 64-bit product
// can't overflow.
int channel(int seed, int factor) {
    const int remainder = static_cast<int>((static_cast<qint64>(seed) * factor) % 170);
    return remainder < 0 ? remainder + 170 : remainder;
}

} // namespace

QByteArray mockImageBytes(int seed) {
    const std::array<int, 3> base{channel(seed, 67), channel(seed, 101), channel(seed, 149)};
    // Stored blue, green, red.
    std::array<char, 3> light{};
    std::array<char, 3> dark{};
    // Seed 1 has the base 67, 101, 149: light becomes 197, 231, 255, the last cut from 279, and
    // dark 127, 161, 209.
    for (int i = 0; i < 3; ++i) {
        light[2 - i] = static_cast<char>(std::min(255, base[i] + 130));
        dark[2 - i] = static_cast<char>(base[i] + 60);
    }

    QByteArray bytes(fileSize, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLittleEndian(bytes, 2, fileSize, 4);
    putLittleEndian(bytes, 10, headerSize, 4);
    putLittleEndian(bytes, 14, 40, 4);
    putLittleEndian(bytes, 18, side, 4);
    putLittleEndian(bytes, 22, side, 4);
    putLittleEndian(bytes, 26, 1, 2);
    putLittleEndian(bytes, 28, 24, 2);
    char* pixel = bytes.data() + headerSize;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const bool isLight = (row / square) % 2 == (column / square) % 2;
            const std::array<char, 3>& colour = isLight ? light : dark;
            std::copy(colour.begin(), colour.end(), pixel);
            pixel += 3;
        }
    }
    return bytes;
}

} // namespace brixo
