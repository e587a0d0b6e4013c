/*
 * Checks, from a table of screens, that the starting window geometry is the wanted size cut to the
 * free area and centred in it.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

TEST(WindowPlacementTest, TheWindowOpensWholeAndCentredInTheScreensFreeArea) {
    struct Case {
        const char* what;
        QRect available;
        QRect expected;
    };
    const QSize wanted(1280, 800);
    // On 1366 by 768 the width fits, leaving (1366 - 1280) / 2 = 43 at the left, while the height
    // is cut to 768.
    const Case cases[] = {
        {"a large screen centres the wanted size", {0, 0, 1920, 1080}, {320, 140, 1280, 800}},
        {"a small screen gets all of its room", {0, 0, 900, 700}, {0, 0, 900, 700}},
        {"a panel's room is left free", {0, 32, 900, 668}, {0, 32, 900, 668}},
        {"only the side that is short shrinks", {0, 0, 1366, 768}, {43, 0, 1280, 768}},
        {"a second screen to the right", {1920, 0, 1280, 1024}, {1920, 112, 1280, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(initialWindowGeometry(wanted, c.available), c.expected);
    }
}

} // namespace
} // namespace brixo
