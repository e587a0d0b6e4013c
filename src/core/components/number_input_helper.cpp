/*
 * Backs a number field in QML: texts are filtered and read by the form parser, and steps work on
 * the resulting values. A missing value stays an invalid QVariant, which QML sees as undefined.
 */
#include "core/components/number_input_helper.h"

#include "core/forms/number_parser.h"

#include <cmath>

namespace brixo {
namespace {

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
QVariant typed(double value, bool integer) {
    return integer ? QVariant(qlonglong(std::llround(value))) : QVariant(value);
}

// A null from QML can arrive as a valid QVariant holding a null, so both checks are needed.
bool hasValue(const QVariant& value) {
    return value.isValid() && !value.isNull();
}

} // namespace

QString NumberInputHelper::filter(const QString& previous, const QString& edited, int decimals) const {
    return filterNumberInput(previous, edited, decimals);
}

QVariant NumberInputHelper::parse(const QString& text, bool integer) const {
    const auto number = parseDecimal(text);
    return number ? typed(*number, integer) : QVariant();
}

QString NumberInputHelper::text(const QVariant& value, int decimals) const {
    return hasValue(value) ? numberInputText(value.toDouble(), decimals) : QString();
}

QVariant NumberInputHelper::increment(const QVariant& value, bool integer) const {
    return typed(hasValue(value) ? value.toDouble() + 1 : 1, integer);
}

QVariant NumberInputHelper::decrement(const QVariant& value, bool integer) const {
    // Stepping down does not cross zero: 1 becomes 0, while 0.5 is returned as it came, without
    // rounding.
    if (!hasValue(value) || value.toDouble() < 1)
        return value;
    return typed(value.toDouble() - 1, integer);
}

} // namespace brixo
