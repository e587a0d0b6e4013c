#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace brixo {

// The one generator of a demo run. The draws are our own on top of the Mersenne twister, because the
// standard library's distributions differ between implementations and the data set must not.
class DemoRandom {
public:
    static constexpr std::uint32_t seed = 20260512;

    explicit DemoRandom(std::uint32_t seedValue = seed)
        : m_engine(seedValue) {}

    // A whole number from 0 to n - 1; n must be positive.
    [[nodiscard]] int roll(int n);
    // A real number in [0, 1), from 53 bits of two outputs.
    [[nodiscard]] double fraction();
    [[nodiscard]] bool coin() { return roll(2) == 1; }

    // Fisher-Yates from the back, one roll per position.
    template <class T> void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(roll(static_cast<int>(i)))]);
    }

private:
    std::mt19937 m_engine;
};

// Halves away from zero, to cents.
[[nodiscard]] double round2(double value);

} // namespace brixo
