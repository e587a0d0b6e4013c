// One text frame of the sync connection as either end reads it: the bounded JSON reader, checked against
// nlohmann's own parser on every text within the limits, then the frame's fields and, for a command, the
// checks the server makes before running it. Any failure the readers report is an answer, not a finding.
#include "data/records/json_reader.h"
#include "network/commands/command_checks.h"
#include "network/models/sync_message_v2.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

namespace {

using namespace brixo;

// The deepest nesting and the widest object of a value, to hold the reader to its limits.
void measure(const Json& value, int depth, int& deepest, std::size_t& widest) {
    if (!value.is_structured())
        return;
    deepest = std::max(deepest, depth);
    if (value.is_object())
        widest = std::max(widest, value.size());
    for (const Json& element : value)
        measure(element, depth + 1, deepest, widest);
}

void readFrame(std::string_view text) {
    const JsonLimits limits;
    std::optional<Json> json;
    try {
        json = readJson(text, limits);
    } catch (const JsonLimitError&) {
        return;
    } catch (const nlohmann::json::parse_error&) {
        // A text the bounded reader refuses as not JSON must be refused by nlohmann's parser too.
        if (Json::accept(text.begin(), text.end()))
            std::abort();
        return;
    }
    int deepest = 0;
    std::size_t widest = 0;
    measure(*json, 1, deepest, widest);
    if (deepest > limits.maxDepth || widest > limits.maxKeysPerObject)
        std::abort();
    // The same value, keys in the same order, as the unbounded parser builds.
    if (Json::parse(text.begin(), text.end()) != *json)
        std::abort();
    try {
        const SyncMessageV2 message = SyncMessageV2::fromJson(*json);
        (void)message.encode();
        if (message.command())
            checkCommand(*message.command());
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static int argc = 1;
    static char name[] = "sync_frame_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readFrame(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
