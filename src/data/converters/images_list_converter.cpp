/*
 * Turns a list of images into one JSON array of base64 strings and back. Writing assembles the
 * text by hand. Reading first scans for exactly that form and falls back to a UTF-8 check and the
 * JSON parser for other text. Both reading paths pass each string to the same strict decoder, so
 * they agree on alphabet and padding.
 */
#include "data/converters/images_list_converter.h"

#include "data/converters/conversion_error.h"
#include "data/records/json_reader.h"

#include <QStringDecoder>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace brixo {

namespace {

// Sextet of a base64 character of either alphabet, -1 for anything else.
constexpr std::array<qint8, 256> makeSextets() {
    std::array<qint8, 256> table{};
    // Zero is the sextet of 'A', so unused entries need -1 to be told apart from it.
    table.fill(-1);
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = static_cast<qint8>(i);
        table['a' + i] = static_cast<qint8>(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<qint8>(52 + i);
    // One table serves both alphabets, so a single text may even mix them.
    table['+'] = table['-'] = 62;
    table['/'] = table['_'] = 63;
    return table;
}
constexpr std::array<qint8, 256> kSextets = makeSextets();

void requireUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder; hasError() means nothing before it.
    const QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        throw ConversionError("Image list is not valid UTF-8");
}

// Reads the exact form toSql writes (no whitespace, no escapes) without a JSON parser, which
// dominates the cost for photos. nullopt sends any other text through the full JSON path.
std::optional<QList<QByteArray>> decodeCompactForm(const QByteArray& stored) {
    // Index of the closing bracket. For "[]" it is 1, so the loop never runs and the list is
    // empty.
    const qsizetype end = stored.size() - 1;
    if (stored.size() < 2 || stored.front() != '[' || stored.back() != ']')
        return std::nullopt;
    QList<QByteArray> images;
    qsizetype pos = 1;
    while (pos < end) {
        if (stored[pos] != '"')
            return std::nullopt;
        const qsizetype close = stored.indexOf('"', pos + 1);
        if (close < 0 || close >= end)
            return std::nullopt;
        const QByteArrayView text(stored.constData() + pos + 1, close - pos - 1);
        // JSON may write '/' as "\/", which the decoder would reject; the parser has to unescape
        // it first.
        if (text.contains('\\'))
            return std::nullopt;
        // Only base64 characters pass, so a string accepted here is also a valid JSON string.
        images.append(decodeBase64Strict(text));
        pos = close + 1;
        // A comma must have something after it: in ["QQ==",] the increment reaches end, and the
        // text goes to the JSON path.
        if (pos < end && (stored[pos] != ',' || ++pos == end))
            return std::nullopt;
    }
    return images;
}

} // namespace

QByteArray decodeBase64Strict(QByteArrayView text) {
    if (text.size() % 4 != 0)
        throw ConversionError("Invalid base64 length");
    // Only the last one or two '=' count as padding. Any other has no sextet and throws, as the
    // second character of "Q===" does.
    qsizetype padding = 0;
    if (text.endsWith("=="))
        padding = 2;
    else if (text.endsWith('='))
        padding = 1;

    QByteArray out(text.size() / 4 * 3 - padding, Qt::Uninitialized);
    char* write = out.data();
    const auto sextet = [&text](qsizetype i) {
        const qint8 value = kSextets[static_cast<quint8>(text[i])];
        if (value < 0)
            throw ConversionError("Invalid base64 character");
        return static_cast<quint32>(value);
    };
    // The division leaves out a padded last group: 8 characters ending in "==" give 6 / 4 = 1 full
    // group.
    const qsizetype fullGroups = (text.size() - padding) / 4;
    for (qsizetype g = 0; g < fullGroups; ++g) {
        const qsizetype i = g * 4;
        // Four sextets make 24 bits, written high byte first: "TWFu" is 19, 22, 5, 46, or
        // 0x4D616E, the bytes of "Man".
        const quint32 bits = sextet(i) << 18 | sextet(i + 1) << 12 | sextet(i + 2) << 6 | sextet(i + 3);
        *write++ = static_cast<char>(bits >> 16);
        *write++ = static_cast<char>(bits >> 8);
        *write++ = static_cast<char>(bits);
    }
    const qsizetype i = fullGroups * 4;
    if (padding == 2) {
        *write = static_cast<char>((sextet(i) << 2) | (sextet(i + 1) >> 4));
    } else if (padding == 1) {
        // Three sextets hold 18 bits, of which the upper 16 are the two bytes; hence the shifts by
        // 10 and 2.
        const quint32 bits = sextet(i) << 12 | sextet(i + 1) << 6 | sextet(i + 2);
        *write++ = static_cast<char>(bits >> 10);
        *write = static_cast<char>(bits >> 2);
    }
    return out;
}

QByteArray ImagesListConverter::toSql(const QList<QByteArray>& images) {
    // Two brackets, then per image its padded base64 length, two quotes and a comma. One image of
    // one byte gives 2 + 4 + 3 = 9, one more than needed, as the first has no comma.
    qsizetype size = 2;
    for (const QByteArray& image : images)
        size += (image.size() + 2) / 3 * 4 + 3;
    QByteArray out;
    out.reserve(size);
    out += '[';
    for (qsizetype i = 0; i < images.size(); ++i) {
        if (i > 0)
            out += ',';
        // Base64 text needs no JSON escaping.
        out += '"';
        out += images[i].toBase64();
        out += '"';
    }
    out += ']';
    return out;
}

QList<QByteArray> ImagesListConverter::fromSql(const QByteArray& stored) {
    // Only nullopt leads to the parser; a ConversionError for bad base64 leaves from here
    // directly.
    if (std::optional<QList<QByteArray>> images = decodeCompactForm(stored))
        return *std::move(images);
    requireUtf8(stored);
    nlohmann::json json;
    try {
        json = readPlainJson(std::string_view(stored.constData(), std::size_t(stored.size())));
    } catch (const std::exception&) {
        throw ConversionError("Image list is not JSON");
    }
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
