#pragma once

#include <QString>

namespace brixo {

// A real number as the audit details write it: the shortest text that reads back as the same number,
// and a whole number keeps ".0" ("16.0", "2.5").
[[nodiscard]] QString realNumberText(double value);
// Two decimals ("100.00").
[[nodiscard]] QString twoDecimalsText(double value);

} // namespace brixo
