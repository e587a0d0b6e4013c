#pragma once

#include <QString>
#include <optional>

namespace brixo {

// The one reading of typed numbers: "." or "," is the decimal separator, at most one of them, with an
// optional sign; blanks around the text are ignored. Anything else is no number.
[[nodiscard]] std::optional<double> parseDecimal(const QString& text);

// The edit filter of a number field: the longest leading part with digits, one separator and at most
// `decimals` decimals ("." alone becomes "0."). A text with more than one separator is refused whole, and
// the field keeps its previous text, so a pasted "1,234.50" is not cut to "1,23".
[[nodiscard]] QString filterNumberInput(const QString& previous, const QString& edited, int decimals = 2);

// How a number is written back into a field: "." as separator, at most `decimals` decimals, no trailing
// zeros, whole numbers without decimals.
[[nodiscard]] QString numberInputText(double value, int decimals = 2);

} // namespace brixo
