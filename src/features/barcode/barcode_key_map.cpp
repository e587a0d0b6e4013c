/*
 * Decides which key presses belong to a code and which character each adds. Digits are settled by
 * key, the rest by the event's text, or by the key when there is no text.
 */
#include "features/barcode/barcode_key_map.h"

#include <Qt>

namespace brixo {

namespace {

constexpr QStringView codeSymbols = u"-._/+$%* ";

std::optional<QChar> fromLabel(QChar label) {
    const QChar upper = label.toUpper();
    if (upper >= u'A' && upper <= u'Z')
        return upper;
    if (codeSymbols.contains(label))
        return label;
    return std::nullopt;
}

// Qt's key codes of Latin letters and of the symbols are their Latin-1 characters.
std::optional<QChar> fromKey(int key) {
    // The range check keeps function and control keys from being converted to a character.
    if (key < Qt::Key_Space || key > Qt::Key_AsciiTilde)
        return std::nullopt;
    return fromLabel(QChar(key));
}

} // namespace

bool endsBarcode(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

std::optional<QChar> barcodeCharacter(int key, const QString& text) {
    // Key_7 gives '0' + 7, whatever the text is.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QChar(u'0' + (key - Qt::Key_0));
    if (text.isEmpty())
        return fromKey(key);
    if (text.size() != 1)
        return std::nullopt;
    return fromLabel(text.front());
}

} // namespace brixo
