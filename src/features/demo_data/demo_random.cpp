#include "features/demo_data/demo_random.h"

#include <cmath>
#include <stdexcept>

namespace brixo {

int DemoRandom::roll(int n) {
    if (n <= 0)
        throw std::invalid_argument("roll needs a positive bound");
    // The high word of a 32 x 32-bit product spreads one output over [0, n) without a division.
    return static_cast<int>((static_cast<std::uint64_t>(m_engine()) * static_cast<std::uint64_t>(n)) >> 32);
}

double DemoRandom::fraction() {
    const std::uint64_t high = m_engine() >> 5;
    const std::uint64_t low = m_engine() >> 6;
    return static_cast<double>((high << 26) | low) / 9007199254740992.0;
}

double round2(double value) {
    return std::round(value * 100.0) / 100.0;
}

} // namespace brixo
