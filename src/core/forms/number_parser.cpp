/*
 * Turns typed text into numbers and back: the filter keeps whichever separator the user typed,
 * parseDecimal() reads either one, and numberInputText() writes ".".
 */
#include "core/forms/number_parser.h"

#include <QRegularExpression>
#include <algorithm>

namespace brixo {
namespace {

bool isSeparator(QChar c) {
    return c == u'.' || c == u',';
}

} // namespace

std::optional<double> parseDecimal(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?(\d+([.,]\d*)?|[.,]\d+)$)"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    QString plain = trimmed;
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString filterNumberInput(const QString& previous, const QString& edited, int decimals) {
    if (std::count_if(edited.begin(), edited.end(), isSeparator) > 1)
        return previous;
    QString kept;
    // -1 until the separator is seen, then the number of decimals kept. With 2 decimals, "12,345"
    // counts 0, 1, 2 and stops at the 5, giving "12,34".
    int typedDecimals = -1;
    for (const QChar c : edited) {
        if (c.isDigit() && c.unicode() < 128 && typedDecimals < decimals) {
            kept.append(c);
            if (typedDecimals >= 0)
                ++typedDecimals;
        } else if (isSeparator(c) && typedDecimals < 0) {
            kept.append(c);
            typedDecimals = 0;
        } else {
            // A sign ends the scan as well, so "-5" gives an empty text.
            break;
        }
    }
    return kept.size() == 1 && isSeparator(kept[0]) ? QStringLiteral("0") + kept : kept;
}

QString numberInputText(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    // Without a point the zeros belong to the whole part, and "100" would be cut to "1"; with one,
    // "2.50" becomes "2.5" and "3.00" becomes "3".
    if (text.contains(u'.'))
        text.remove(QRegularExpression(QStringLiteral(R"(\.?0+$)")));
    return text;
}

} // namespace brixo
