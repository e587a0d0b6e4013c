/*
 * Checks that results stored through ResultMemory are found again by command id, that the table is
 * cut down to the newest ones, and that data shared with the command is not stored a second time.
 * Both helpers build a new ResultMemory for each call over the same test database, so nothing is
 * carried from remember to find inside that object.
 */
#include "data/app_database/app_database.h"
#include "data/daos/dao_test_database.h"
#include "network/commands/result_memory.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

class ResultMemoryTest : public testing::Test {
protected:
    void remember(const CommandResult& result, const std::optional<Json>& commandData = std::nullopt) {
        m_db.run([&](Connection& c) { ResultMemory(m_db.app()).remember(c, result, commandData); });
    }
    std::optional<CommandResult> find(const QString& id,
                                      const std::optional<Json>& commandData = std::nullopt) {
        return m_db.run([&](Connection& c) { return ResultMemory(m_db.app()).find(c, id, commandData); });
    }

    test::DaoTestDatabase m_db;
};

TEST_F(ResultMemoryTest, KeepsTheNewestResultsInTheFile) {
    // The bound is inclusive, so kept + 1 results go in, one more than the table holds. That
    // pushes out cmd_0 and leaves exactly kept rows.
    for (int i = 0; i <= CommandResultsDao::kept; ++i)
        remember(
            CommandResult::ok(QStringLiteral("cmd_%1").arg(i), Json{{"n", i}}, QStringLiteral("row"), i));
    EXPECT_FALSE(find(QStringLiteral("cmd_0")));
    const std::optional<CommandResult> newest = find(QStringLiteral("cmd_%1").arg(CommandResultsDao::kept));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->resultData(), Json({{"n", CommandResultsDao::kept}}));
    EXPECT_EQ(newest->seq(), CommandResultsDao::kept);
    EXPECT_EQ(m_db.count("command_results"), CommandResultsDao::kept);
}

// A result that carries the command's own data back (a product with its images) stores it once: the
// command sent again carries it again.
TEST_F(ResultMemoryTest, TheCommandsOwnDataIsTakenFromTheCommandSentAgain) {
    const Json data{{"id", "p1"}, {"images", {"iVBORw0KGgo="}}};
    const CommandResult result = CommandResult::ok(QStringLiteral("cmd_1"), data, QStringLiteral("p1"), 4);
    remember(result, data);
    // instr gives 0 when the text is absent, so the image is not in the stored row, and find is
    // handed the data again.
    EXPECT_EQ(m_db.scalar("SELECT instr(result, 'iVBOR') FROM command_results"), SqlValue(qint64(0)));
    EXPECT_EQ(find(QStringLiteral("cmd_1"), data), result);
}

} // namespace
} // namespace brixo
