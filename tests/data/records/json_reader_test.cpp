// The reader of JSON from outside: texts at each limit and one past it, and the value it builds against
// nlohmann's own parser, key order and repeated keys included, for both kinds of object.
#include "data/records/json_reader.h"

#include <gtest/gtest.h>
#include <string>

namespace brixo {
namespace {

std::string nested(int depth) {
    return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

std::string wide(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

TEST(JsonReaderTest, RefusesPastEachLimitBeforeBuilding) {
    const struct {
        const char* name;
        std::string text;
        const char* refusal; // nullptr: read
    } cases[] = {
        {"64 levels", nested(64), nullptr},
        {"65 levels", nested(65), "JSON nested deeper than 64 levels"},
        {"100,000 levels", nested(100'000), "JSON nested deeper than 64 levels"},
        {"1,000 keys", wide(1000), nullptr},
        {"1,001 keys", wide(1001), "JSON object with more than 1000 keys"},
        {"1,001 keys one level down", "[" + wide(1001) + "]", "JSON object with more than 1000 keys"},
        {"1,000 keys repeated twice", "{\"a\":[" + wide(1000) + "," + wide(1000) + "]}", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.refusal) {
            EXPECT_NO_THROW((void)readJson(c.text));
            EXPECT_NO_THROW((void)readPlainJson(c.text));
            continue;
        }
        for (const auto& read : {+[](const std::string& t) { (void)readJson(t); },
                                 +[](const std::string& t) { (void)readPlainJson(t); }}) {
            try {
                read(c.text);
                ADD_FAILURE() << "read";
            } catch (const JsonLimitError& error) {
                EXPECT_STREQ(error.what(), c.refusal);
            }
        }
        EXPECT_FALSE(tryReadJson(c.text));
    }
}

TEST(JsonReaderTest, BuildsWhatNlohmannsParserBuilds) {
    const std::string texts[] = {
        R"({"b":1,"a":{"d":[1,2.5,-3,"x",null,true,{}],"c":false},"e":"é"})",
        // A repeated key: the last value, in the first one's place.
        R"({"b":1,"a":2,"b":3})",
        // Wide enough for the key index, with a key repeated past it.
        wide(40).insert(1, "\"k39\":\"first\","),
        R"(18446744073709551615)",
        R"([-9223372036854775808, 1e308, 0.1])",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readJson(text), Json::parse(text));
        EXPECT_EQ(readJson(text).dump(), Json::parse(text).dump()) << "key order";
        EXPECT_EQ(readPlainJson(text), nlohmann::json::parse(text));
    }
}

TEST(JsonReaderTest, AnythingButJsonFailsAsNlohmannsParserFails) {
    for (const std::string text : {"", "{", "[1,]", "{\"a\":1}x", "\"\xff\"", "nul"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)readJson(text), nlohmann::json::parse_error);
        EXPECT_FALSE(tryReadJson(text));
    }
}

} // namespace
} // namespace brixo
