#pragma once

namespace brixo {

// Rounding to cents, the one rounding of money: x × 100 rounded with halves away from zero, ÷ 100.
// The result stays a double; a percentage factor is formed as value ÷ 100 before it meets its base.
[[nodiscard]] double roundToCents(double x);

} // namespace brixo
