#include "network/commands/result_memory.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

TEST(ResultMemoryTest, DropsTheLeastRecentlyUsedFirst) {
    ResultMemory memory(3);
    for (const char* id : {"a", "b", "c"})
        memory.remember(CommandResult::ok(id));
    ASSERT_TRUE(memory.find("a")); // a is now the newest
    memory.remember(CommandResult::ok("d"));
    EXPECT_FALSE(memory.find("b"));
    EXPECT_TRUE(memory.find("a"));
    EXPECT_TRUE(memory.find("c"));
    EXPECT_TRUE(memory.find("d"));
    EXPECT_EQ(memory.size(), 3);
}

TEST(ResultMemoryTest, RememberingAnIdAgainReplacesItsEntry) {
    ResultMemory memory(2);
    memory.remember(CommandResult::ok("a", std::nullopt, std::nullopt, 1));
    memory.remember(CommandResult::ok("a", std::nullopt, std::nullopt, 2));
    EXPECT_EQ(memory.size(), 1);
    EXPECT_EQ(memory.find("a")->seq(), 2);
}

} // namespace
} // namespace brixo
