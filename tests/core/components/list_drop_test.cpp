#include "core/components/list_drop.h"

#include <gtest/gtest.h>
#include <tuple>

namespace brixo {
namespace {

TEST(ListDropTest, AViewMoveIsConvertedOnceToTheSlotBeforeRemoval) {
    const std::tuple<int, int, int> cases[] = {{0, 3, 4}, {0, 1, 2}, {3, 0, 0}, {2, 1, 1}, {1, 1, 1}};
    for (const auto& [from, to, slot] : cases) {
        EXPECT_EQ(dropSlotOfViewMove(from, to), slot) << from << " -> " << to;
        // The card ends where the view showed it.
        EXPECT_EQ(dropTarget(from, dropSlotOfViewMove(from, to)), to);
    }
}

} // namespace
} // namespace brixo
