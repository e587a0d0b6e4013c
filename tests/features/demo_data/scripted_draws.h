#pragma once

#include "features/demo_data/demo_random.h"

#include <gtest/gtest.h>
#include <vector>

namespace brixo::test {

// One expected draw: a roll with its bound, or a fraction (bound 0), and the value it gives.
struct Draw {
    int bound;
    double value;
};

inline Draw roll(int bound, int value) {
    return {bound, static_cast<double>(value)};
}

inline Draw fraction(double value) {
    return {0, value};
}

// Hands out the scripted values and fails the test on a draw of another kind or bound, or one too many.
class ScriptedDraws final : public DemoDraws {
public:
    explicit ScriptedDraws(std::vector<Draw> script)
        : m_script(std::move(script)) {}

    int roll(int n) override {
        const Draw draw = next();
        EXPECT_EQ(draw.bound, n) << "draw " << m_next;
        return static_cast<int>(draw.value);
    }
    double fraction() override {
        const Draw draw = next();
        EXPECT_EQ(draw.bound, 0) << "draw " << m_next << " should be a fraction";
        return draw.value;
    }
    [[nodiscard]] bool allTaken() const { return m_next == m_script.size(); }

private:
    Draw next() {
        if (m_next >= m_script.size()) {
            ADD_FAILURE() << "one draw more than scripted";
            return {0, 0.0};
        }
        return m_script[m_next++];
    }

    std::vector<Draw> m_script;
    std::size_t m_next = 0;
};

} // namespace brixo::test
