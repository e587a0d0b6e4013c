/*
 * Pins the JSON form of sync frames and the rules for reading, comparing and printing them. Frames
 * come from the factory functions, or from fresh() fields adjusted by hand where a test needs a
 * fixed id, timestamp or payload. They are then checked as JSON, as encoded text read back through
 * fromJson, or as the text of toString. Several checks compare dumped text, so key order counts
 * there, although frame equality ignores it.
 */
#include "data/records/record_errors.h"
#include "network/models/sync_message_v2.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace brixo::test {
namespace {

Json parsed(const char* text) {
    return Json::parse(text);
}

// Builds a frame with the same id, type and timestamp as the given one, so that two results differ
// in their payload alone. Without the copied id and timestamp, frames would be unequal whatever
// their payloads held.
SyncMessageV2 withPayload(const SyncMessageV2& from, Json payload) {
    SyncMessageFields fields = SyncMessageV2::fresh(from.type());
    fields.id = from.id();
    fields.timestamp = from.timestamp();
    fields.payload = std::move(payload);
    return SyncMessageV2(std::move(fields));
}

TEST(SyncMessageV2Test, EveryFrameWritesTheFourteenKeysInOrderWithNullsForEmptyFields) {
    const Json json = SyncMessageV2::ping().toJson();
    std::vector<std::string> keys;
    // Iteration follows the order in which keys were written, so this list checks order as well as
    // presence.
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "type", "protocolVersion", "connectionId", "timestamp", "payload",
                                              "errorMessage", "command", "commandResult", "seq", "entityType",
                                              "chunkIndex", "totalChunks", "isLastChunk"}));
    EXPECT_EQ(json["type"], "ping");
    EXPECT_EQ(json["protocolVersion"], 2);
    // The last-chunk flag is written as false when unset, unlike the optional fields checked
    // below, which are written as null.
    EXPECT_EQ(json["isLastChunk"], false);
    for (const char* key : {"connectionId", "payload", "errorMessage", "command", "commandResult", "seq",
                            "entityType", "chunkIndex", "totalChunks"})
        EXPECT_TRUE(json[key].is_null()) << key;
    const QString id = QString::fromStdString(json["id"].get<std::string>());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^msg_[0-9]+_[a-z0-9]{8}$")).match(id).hasMatch()) << id.toStdString();
    // Local time with milliseconds and no zone.
    const QString timestamp = QString::fromStdString(json["timestamp"].get<std::string>());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}$)")).match(timestamp).hasMatch())
        << timestamp.toStdString();
}

TEST(SyncMessageV2Test, ReadingFillsTheDefaultsAndRejectsWhatIsNotAFrame) {
    // One frame text with the check to run on the result. A case with an empty check expects a
    // RecordReadError.
    struct Case {
        const char* name;
        const char* json;
        // Empty when the frame must be rejected.
        std::function<void(const SyncMessageV2&)> check;
    };
    // Numbers may arrive as reals: 12.0 reads as 12 and 3.7 loses its fraction and reads as 3. A
    // null last-chunk flag counts as false, the same as a missing one.
    const Case cases[] = {
        {"missing version and last-chunk flag", R"({"id":"m","type":"ping","timestamp":"2024-05-01T10:00:00.000"})",
         [](const SyncMessageV2& m) {
             EXPECT_EQ(m.protocolVersion(), 2);
             EXPECT_FALSE(m.isLastChunk());
             EXPECT_FALSE(m.payload());
         }},
        {"real seq and chunk numbers", R"({"id":"m","type":"snapshotChunk","timestamp":"2024-05-01T10:00:00","seq":12.0,"chunkIndex":3.7,"totalChunks":32,"isLastChunk":null})",
         [](const SyncMessageV2& m) {
             EXPECT_EQ(m.seq(), 12);
             EXPECT_EQ(m.chunkIndex(), 3);
             EXPECT_EQ(m.totalChunks(), 32);
             EXPECT_FALSE(m.isLastChunk());
         }},
        {"null seq", R"({"id":"m","type":"deltaRequest","timestamp":"2024-05-01T10:00:00Z","seq":null})",
         [](const SyncMessageV2& m) { EXPECT_FALSE(m.seq()); }},
        {"a zone in the timestamp", R"({"id":"m","type":"ping","timestamp":"2024-05-01T10:00:00.5+02:00"})",
         [](const SyncMessageV2& m) {
             // 10:00:00.5 at +02:00 is 08:00:00.500 in UTC, so both the offset and the half second
             // must survive reading.
             EXPECT_EQ(m.timestamp().toUTC(), QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0, 500), Qt::UTC));
         }},
        {"type in another letter case", R"({"id":"m","type":"Ping","timestamp":"2024-05-01T10:00:00"})", {}},
        {"no type", R"({"id":"m","timestamp":"2024-05-01T10:00:00"})", {}},
        {"no id", R"({"type":"ping","timestamp":"2024-05-01T10:00:00"})", {}},
        {"no timestamp", R"({"id":"m","type":"ping"})", {}},
        {"unreadable timestamp", R"({"id":"m","type":"ping","timestamp":"yesterday"})", {}},
        {"payload not an object", R"({"id":"m","type":"ping","timestamp":"2024-05-01T10:00:00","payload":[1]})", {}},
        {"not an object", R"([1,2])", {}},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, since all cases share the same assertion lines.
        SCOPED_TRACE(c.name);
        if (!c.check) {
            // The texts must be valid JSON: a syntax error would throw the parser's own exception
            // type and fail the check, which accepts RecordReadError.
            EXPECT_THROW((void)SyncMessageV2::fromJson(parsed(c.json)), RecordReadError);
            continue;
        }
        c.check(SyncMessageV2::fromJson(parsed(c.json)));
    }
}

TEST(SyncMessageV2Test, FactoriesFillTheirFieldsAndEveryFrameReadsBackEqual) {
    // The command is kept in a variable because the result refers to its generated id and the last
    // check compares the frame's command with it.
    const Command command = Command::update("product", "p1", Json{{"name", "Té"}});
    const CommandResult result = CommandResult::ok(command.id(), Json{{"a", 1}}, QStringLiteral("p1"), 7);
    const SyncMessageV2 frames[] = {
        SyncMessageV2::hello("client_1", std::nullopt, "dev"),
        SyncMessageV2::helloAck("conn_1_0"),
        SyncMessageV2::authRequest("ana", "1234"),
        SyncMessageV2::authResponse(false, std::nullopt, QStringLiteral("Invalid credentials")),
        SyncMessageV2::snapshotEnd(0),
        SyncMessageV2::deltaRequest(5),
        SyncMessageV2::deltaResponse(Json::array({Json{{"id", 6}}}), 5, 6, false),
        SyncMessageV2::command(command),
        SyncMessageV2::commandResult(result),
        SyncMessageV2::changeEvent("update", Json{{"id", "p1"}}, "p1", "product", 7),
        SyncMessageV2::watchQueryRequest("q_1", "products.all", Json{{"limit", 5}}),
        SyncMessageV2::queryDeltaUpdate("q_1", Json::array(), Json::array(), Json::array({"p1"}), Json::array()),
        SyncMessageV2::error("Query error: x", QStringLiteral("q_1")),
        SyncMessageV2::disconnect(),
    };
    for (const SyncMessageV2& frame : frames) {
        SCOPED_TRACE(frame.toString().toStdString());
        // Goes through the encoded text and not just the JSON object, so whatever the text form
        // cannot hold, such as a finer timestamp, would show up as an inequality.
        const SyncMessageV2 read = SyncMessageV2::fromJson(Json::parse(frame.encode().toStdString()));
        EXPECT_EQ(read, frame);
        // Equal frames must hash alike, or a hashed container could miss a frame that was read
        // back.
        EXPECT_EQ(qHash(read), qHash(frame));
    }
    EXPECT_EQ(SyncMessageV2::helloAck("c").connectionId(), "c");
    // The frame's own seq is the end of the range: for 3 to 9 it is 9, while the payload carries
    // both ends.
    EXPECT_EQ(SyncMessageV2::deltaResponse(Json::array(), 3, 9, true).seq(), 9);
    EXPECT_EQ(SyncMessageV2::deltaResponse(Json::array(), 3, 9, true).payload()->dump(),
              R"({"fromSeq":3,"toSeq":9,"entries":[],"hasMore":true})");
    EXPECT_EQ(SyncMessageV2::snapshotEnd(4).seq(), 4);
    // Unset fields of a sign-in answer stay in the payload as null, in contrast to the params key
    // of a watch request, which is left out.
    EXPECT_EQ(SyncMessageV2::authResponse(true).payload()->dump(),
              R"({"success":true,"token":null,"errorMessage":null,"user":null})");
    EXPECT_EQ(SyncMessageV2::command(command).command(), command);
}

TEST(SyncMessageV2Test, OptionalPayloadKeysAreLeftOutOrNulledAsTheReceiversExpect) {
    EXPECT_FALSE(SyncMessageV2::watchQueryRequest("q", "t").payload()->contains("params"));
    // An error puts the query id in the payload and its message in errorMessage; with no query id
    // the whole payload is null.
    EXPECT_EQ(SyncMessageV2::error("x", QStringLiteral("q")).payload()->dump(), R"({"queryId":"q"})");
    EXPECT_TRUE(SyncMessageV2::error("x").toJson()["payload"].is_null());
    EXPECT_EQ(SyncMessageV2::error("Hello required").errorMessage(), "Hello required");
}

TEST(SyncMessageV2Test, EqualityIgnoresKeyOrderInThePayloadButNotListOrderOrTheId) {
    const SyncMessageV2 base = SyncMessageV2::ping();
    // The first two payloads differ in key order alone and must be equal with equal hashes. The
    // third swaps [1,2] for [2,1], and list order has meaning, so it must differ.
    const SyncMessageV2 ab = withPayload(base, parsed(R"({"a":1,"b":{"x":[1,2]}})"));
    const SyncMessageV2 ba = withPayload(base, parsed(R"({"b":{"x":[1,2]},"a":1})"));
    const SyncMessageV2 reversed = withPayload(base, parsed(R"({"a":1,"b":{"x":[2,1]}})"));
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(qHash(ab), qHash(ba));
    EXPECT_FALSE(ab == reversed);
    EXPECT_FALSE(SyncMessageV2::ping() == SyncMessageV2::ping());
    // The same instant in UTC is another zone kind.
    SyncMessageFields utc = SyncMessageV2::fresh(SyncMessageV2Type::ping);
    // The id is copied so that the timestamp is the one difference left. QDateTime's own
    // comparison calls the same instant equal in either zone, so the frame's equality has to look
    // at the zone kind too.
    utc.id = base.id();
    utc.timestamp = base.timestamp().toUTC();
    EXPECT_FALSE(SyncMessageV2(utc) == base);
}

TEST(SyncMessageV2Test, TheTextFormListsEveryFieldInOrder) {
    SyncMessageFields fields = SyncMessageV2::fresh(SyncMessageV2Type::snapshotEnd);
    fields.id = QStringLiteral("msg_1_abcdefgh");
    fields.seq = 3;
    const QString text = SyncMessageV2(fields).toString();
    // The timestamp changes with each run, so the text is checked up to it and from the payload
    // onwards, not as a whole.
    EXPECT_TRUE(text.startsWith(
        "SyncMessageV2(id: msg_1_abcdefgh, type: SyncMessageV2Type.snapshotEnd, protocolVersion: 2, connectionId: null, timestamp: "))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(", payload: null, errorMessage: null, command: null, commandResult: null, seq: 3, "
                              "entityType: null, chunkIndex: null, totalChunks: null, isLastChunk: false)"))
        << text.toStdString();
}

TEST(SyncMessageV2Test, IdsOfOneMillisecondDifferOnlyInTheirRandomPart) {
    // The set drops duplicates, so a size of 1000 means no id came up twice. Eight characters out
    // of 36 allow about 2.8 trillion random parts, which makes a chance repeat in 1000 evenly
    // drawn ids very unlikely.
    QSet<QString> ids;
    for (int i = 0; i < 1000; ++i)
        ids.insert(generateMessageId());
    EXPECT_EQ(ids.size(), 1000);
}

} // namespace
} // namespace brixo::test
