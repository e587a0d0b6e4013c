/*
 * Rounds an amount to two decimals: 2.346 becomes 234.6, then 235, then 2.35.
 */
#include "core/formatting/cents.h"

#include <cmath>

namespace brixo {

double roundToCents(double x) {
    return std::round(x * 100.0) / 100.0;
}

} // namespace brixo
