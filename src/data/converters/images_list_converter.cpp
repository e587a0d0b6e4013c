#include "data/converters/images_list_converter.h"

#include "data/converters/conversion_error.h"

#include <QStringDecoder>
#include <array>
#include <nlohmann/json.hpp>

namespace brixo {

namespace {

// Sextet of a base64 character of either alphabet, -1 for anything else.
constexpr std::array<qint8, 256> makeSextets() {
    std::array<qint8, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = static_cast<qint8>(i);
        table['a' + i] = static_cast<qint8>(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<qint8>(52 + i);
    table['+'] = table['-'] = 62;
    table['/'] = table['_'] = 63;
    return table;
}
constexpr std::array<qint8, 256> kSextets = makeSextets();

void requireUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        throw ConversionError("Image list is not valid UTF-8");
}

} // namespace

QByteArray decodeBase64Strict(const QByteArray& text) {
    if (text.size() % 4 != 0)
        throw ConversionError("Invalid base64 length");
    qsizetype padding = 0;
    if (text.endsWith("=="))
        padding = 2;
    else if (text.endsWith('='))
        padding = 1;

    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    quint32 buffer = 0;
    const qsizetype digits = text.size() - padding;
    for (qsizetype i = 0; i < digits; ++i) {
        const qint8 sextet = kSextets[static_cast<quint8>(text[i])];
        if (sextet < 0)
            throw ConversionError("Invalid base64 character");
        buffer = (buffer << 6) | static_cast<quint32>(sextet);
        if (i % 4 == 3) {
            out += static_cast<char>(buffer >> 16);
            out += static_cast<char>(buffer >> 8);
            out += static_cast<char>(buffer);
            buffer = 0;
        }
    }
    if (padding == 2) {
        out += static_cast<char>(buffer >> 4);
    } else if (padding == 1) {
        out += static_cast<char>(buffer >> 10);
        out += static_cast<char>(buffer >> 2);
    }
    return out;
}

QByteArray ImagesListConverter::toSql(const QList<QByteArray>& images) {
    QByteArray out("[");
    for (qsizetype i = 0; i < images.size(); ++i) {
        if (i > 0)
            out += ',';
        // Base64 text needs no JSON escaping.
        out += '"' + images[i].toBase64() + '"';
    }
    out += ']';
    return out;
}

QList<QByteArray> ImagesListConverter::fromSql(const QByteArray& stored) {
    requireUtf8(stored);
    const auto json = nlohmann::json::parse(stored.begin(), stored.end(), nullptr, false);
    if (json.is_discarded())
        throw ConversionError("Image list is not JSON");
    if (!json.is_array())
        throw ConversionError("Image list is not a JSON array");
    QList<QByteArray> images;
    images.reserve(static_cast<qsizetype>(json.size()));
    for (const auto& element : json) {
        if (!element.is_string())
            throw ConversionError("Image list element is not a string");
        const auto& text = element.get_ref<const std::string&>();
        images.append(decodeBase64Strict(QByteArray(text.data(), static_cast<qsizetype>(text.size()))));
    }
    return images;
}

} // namespace brixo
