/*
 * Pins down the JSON form of commands, results and operations: key order, nulls written out, the
 * text of timestamps, and which input the readers refuse. Most tests build a value with a fixed
 * moment, write it, check keys and texts, and often read it back to compare with the original.
 * Refusals start from a good object and spoil a key, so the failure can be traced to that key.
 */
#include "data/records/record_errors.h"
#include "network/commands/command.h"
#include "network/commands/command_result.h"
#include "network/commands/operation.h"

#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// No time zone is given, so this is local time; it reads back equal because the written text
// carries no offset either.
const QDateTime kMoment(QDate(2024, 5, 1), QTime(13, 45, 7));

// Returns the keys as they are iterated, in a vector, so that comparing also checks their order.
std::vector<std::string> keysOf(const Json& json) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    return keys;
}

TEST(CommandJsonTest, CreateWritesEveryKeyInOrderWithNulls) {
    const Command command = Command::create("product", Json{{"id", "p1"}, {"name", "Café"}});
    const Json json = command.toJson();
    // The expected list is not alphabetical, so it holds only while Json keeps keys in the order
    // they were added.
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"id", "type", "entityType", "entityId", "data",
                                                      "customAction", "timestamp"}));
    EXPECT_TRUE(json["entityId"].is_null());
    EXPECT_TRUE(json["customAction"].is_null());
    EXPECT_EQ(json["type"], "create");
    EXPECT_TRUE(command.id().startsWith("cmd_"));
    // Four characters of prefix and 36 after it.
    EXPECT_EQ(command.id().size(), 4 + 36);
    // The timestamp is the moment of creation, so equality also needs its milliseconds to survive
    // the text form.
    EXPECT_EQ(Command::fromJson(json), command);
}

TEST(CommandJsonTest, TimestampIsLocalIsoWithMilliseconds) {
    const Command command("c1", CommandType::delete_, "sale", "s1", std::nullopt, std::nullopt, kMoment);
    const Json json = command.toJson();
    // The milliseconds are written even when they are zero, and no offset or Z follows.
    EXPECT_EQ(json["timestamp"], "2024-05-01T13:45:07.000");
    EXPECT_EQ(json["type"], "delete");
    EXPECT_TRUE(json["data"].is_null());
    EXPECT_EQ(Command::fromJson(json).timestamp(), kMoment);
}

TEST(CommandJsonTest, ReaderAcceptsNullOrMissingOptionalsAndIgnoresUnknownKeys) {
    // entityId is null and data is missing; both must read as empty. The Z in the timestamp makes
    // it UTC and not local time.
    const Json json{
        {"id", "c1"},          {"type", "custom"},           {"entityType", "sale"},
        {"entityId", nullptr}, {"customAction", "checkout"}, {"timestamp", "2024-05-01T13:45:07Z"},
        {"extra", 1}};
    const Command command = Command::fromJson(json);
    EXPECT_EQ(command.type(), CommandType::custom);
    EXPECT_FALSE(command.entityId());
    EXPECT_FALSE(command.data());
    EXPECT_EQ(command.customAction(), "checkout");
    EXPECT_EQ(command.timestamp(), QDateTime(QDate(2024, 5, 1), QTime(13, 45, 7), QTimeZone::utc()));
}

TEST(CommandJsonTest, ReaderRefusesBadInput) {
    // Leaves out entityId, data and customAction, which are optional.
    const Json good{
        {"id", "c1"}, {"type", "update"}, {"entityType", "sale"}, {"timestamp", "2024-05-01T10:00:00"}};
    // Names are matched with their case, so "Create" is refused, and a number is not turned into
    // text for entityType or entityId. data must be an object, so an array fails too.
    const std::vector<std::pair<const char*, Json>> cases{
        {"id", nullptr},         {"type", "Create"},     {"type", "upsert"},
        {"type", nullptr},       {"entityType", 3},      {"entityId", 5},
        {"data", Json::array()}, {"customAction", true}, {"timestamp", "yesterday"},
        {"timestamp", nullptr}};
    // Without this check, a flaw in the base object would make all the cases below pass for the
    // wrong reason.
    EXPECT_NO_THROW((void)Command::fromJson(good));
    for (const auto& [key, value] : cases) {
        // A fresh copy each time, so exactly one key is wrong per case.
        Json json = good;
        json[key] = value;
        EXPECT_THROW((void)Command::fromJson(json), RecordReadError) << key << " = " << value.dump();
    }
}

TEST(CommandJsonTest, UnknownTypeNameListsTheSupportedValues) {
    const Json json{
        {"id", "c1"}, {"type", "Create"}, {"entityType", "sale"}, {"timestamp", "2024-05-01T10:00:00"}};
    try {
        (void)Command::fromJson(json);
        // Reached only if the reader accepts the name; without it the test would then pass without
        // checking anything.
        FAIL();
    } catch (const RecordReadError& error) {
        EXPECT_NE(std::string(error.what()).find("create, update, delete, custom"), std::string::npos);
    }
}

TEST(CommandJsonTest, EqualButForDataKeyOrderMeansEqualWithEqualHashes) {
    const Command a("c1", CommandType::update, "product", "p1",
                    Json{{"a", 1}, {"b", Json{{"x", 1}, {"y", 2}}}}, std::nullopt, kMoment);
    // Keys are swapped at both levels, so the nested object has to be compared without regard to
    // order as well.
    const Command b("c1", CommandType::update, "product", "p1",
                    Json{{"b", Json{{"y", 2}, {"x", 1}}}, {"a", 1}}, std::nullopt, kMoment);
    const Command c("c1", CommandType::update, "product", "p1", Json{{"a", 2}}, std::nullopt, kMoment);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);
    // The set needs both the hash and the equality to agree: a and b fall together, c stays, which
    // leaves 2.
    EXPECT_EQ(QSet<Command>({a, b, c}).size(), 2);
}

TEST(CommandJsonTest, TextFormListsEveryField) {
    const Command command("c1", CommandType::create, "tax", std::nullopt, Json{{"id", "t1"}}, std::nullopt,
                          kMoment);
    // Missing values appear as null, and data as compact JSON. The timestamp's own text is left
    // unchecked.
    EXPECT_TRUE(command.toString().startsWith(
        "Command(id: c1, type: CommandType.create, entityType: tax, entityId: null, data: {\"id\":\"t1\"}, "))
        << command.toString().toStdString();
    EXPECT_TRUE(command.toString().contains("customAction: null, timestamp: "));
}

TEST(CommandResultJsonTest, WritesEveryKeyInOrderAndReadsBack) {
    const CommandResult result("c1", true, 12, "p1", Json{{"id", "p1"}}, std::nullopt, kMoment);
    const Json json = result.toJson();
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"commandId", "success", "seq", "resultEntityId",
                                                      "resultData", "errorMessage", "timestamp"}));
    EXPECT_TRUE(json["errorMessage"].is_null());
    EXPECT_EQ(json["timestamp"], "2024-05-01T13:45:07.000");
    EXPECT_EQ(CommandResult::fromJson(json), result);
}

// A real seq loses its fraction without rounding, so 12.0 gives 12 and 7.9 gives 7. The text "12"
// is not parsed but refused.
TEST(CommandResultJsonTest, RealSeqIsCutToItsIntegerPart) {
    Json json = CommandResult::ok("c1").toJson();
    json["seq"] = 12.0;
    EXPECT_EQ(CommandResult::fromJson(json).seq(), 12);
    json["seq"] = 7.9;
    EXPECT_EQ(CommandResult::fromJson(json).seq(), 7);
    json["seq"] = "12";
    EXPECT_THROW((void)CommandResult::fromJson(json), RecordReadError);
}

TEST(CommandResultJsonTest, ErrorHasNothingButItsMessage) {
    const CommandResult result = CommandResult::error("c1", "Exception: no");
    EXPECT_FALSE(result.success());
    // Each of the three is an optional, so the condition holds only if all are empty.
    EXPECT_FALSE(result.seq() || result.resultEntityId() || result.resultData());
    EXPECT_EQ(result.errorMessage(), "Exception: no");
    Json json = result.toJson();
    // success has no default: a result without it cannot be read.
    json.erase("success");
    EXPECT_THROW((void)CommandResult::fromJson(json), RecordReadError);
}

TEST(OperationJsonTest, WritesFixedVersionPriorityAndNoOrigin) {
    // Version, priority and origin are not constructor arguments; the writer supplies 1, 0 and
    // null by itself.
    const Operation operation("o1", OperationType::delete_, "cartItem", "ci_p", std::nullopt, kMoment);
    const Json json = operation.toJson();
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"id", "type", "entityType", "entityId", "data",
                                                      "version", "timestamp", "originClientId", "priority"}));
    EXPECT_EQ(json["type"], "delete");
    EXPECT_EQ(json["version"], 1);
    EXPECT_EQ(json["priority"], 0);
    EXPECT_TRUE(json["originClientId"].is_null());
    EXPECT_TRUE(json["data"].is_null());
    EXPECT_TRUE(operation.toString().startsWith("Operation(id: o1, type: OperationType.delete, "));
}

// An id is "<milliseconds>_<counter>": in "1700_5", section 0 gives the time 1700 and the rest
// gives the counter 5.
TEST(OperationIdTest, IdsCarryTimeAndAGrowingCounter) {
    const QString first = generateOperationId();
    const QString second = generateOperationId();
    EXPECT_NE(first, second);
    const qint64 firstCounter = first.section('_', 1).toLongLong();
    // Holds only if nothing else in the process makes an id between the two calls.
    EXPECT_EQ(second.section('_', 1).toLongLong(), firstCounter + 1);
    // Allows five seconds between making the id and reading the clock here.
    EXPECT_NEAR(first.section('_', 0, 0).toLongLong(), QDateTime::currentMSecsSinceEpoch(), 5000);
    EXPECT_TRUE(generateCanonicalOperationId().startsWith("srv_"));
}

} // namespace
} // namespace brixo
