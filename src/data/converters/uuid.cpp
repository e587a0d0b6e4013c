#include "data/converters/uuid.h"

#include <QRandomGenerator>
#include <array>

namespace brixo {

QString generateUuid() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->generate(words.begin(), words.end());
    std::array<quint8, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<quint8>(words[i / 4] >> (8 * (i % 4)));
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;

    // Written straight into the text's 36 characters: a write reports an audit row, and so an id, per change.
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    QString text(36, Qt::Uninitialized);
    char16_t* next = reinterpret_cast<char16_t*>(text.data());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *next++ = u'-';
        *next++ = kHex[bytes[i] >> 4];
        *next++ = kHex[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace brixo
