#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace brixo {

// Where a demo run's random values come from; the helpers that draw take this, so a scripted source can
// stand in for the generator.
class DemoDraws {
public:
    virtual ~DemoDraws() = default;

    // A whole number from 0 to n - 1; n must be positive.
    [[nodiscard]] virtual int roll(int n) = 0;
    // A real number in [0, 1).
    [[nodiscard]] virtual double fraction() = 0;
    [[nodiscard]] bool coin() { return roll(2) == 1; }

    // Fisher-Yates from the back, one roll per position.
    template <class T> void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(roll(static_cast<int>(i)))]);
    }
};

// The one generator of a demo run. The draws are our own on top of the Mersenne twister, because the
// standard library's distributions differ between implementations and the data set must not.
class DemoRandom final : public DemoDraws {
public:
    static constexpr std::uint32_t seed = 20260512;

    explicit DemoRandom(std::uint32_t seedValue = seed)
        : m_engine(seedValue) {}

    [[nodiscard]] int roll(int n) override;
    // From 53 bits of two outputs.
    [[nodiscard]] double fraction() override;

private:
    std::mt19937 m_engine;
};

// Halves away from zero, to cents.
[[nodiscard]] double round2(double value);

} // namespace brixo
