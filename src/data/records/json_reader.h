#pragma once

#include "data/records/record_json.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace brixo {

// What a JSON text from outside this PC may hold. None of our formats nests more than a few levels or
// names more than a few dozen keys in one object; the limits leave room and stop a text built to exhaust
// the stack or the time of whoever reads it.
struct JsonLimits {
    int maxDepth = 64;
    std::size_t maxKeysPerObject = 1000;
};

// A text past one of the limits; what() names the limit.
class JsonLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one reader of JSON that comes from outside: sync frames, HTTP bodies, datagrams, downloaded
// manifests, stored texts that a client sent. It refuses a text past the limits before building more of it,
// and builds in time linear in the text's length (an ordered object is appended to, not searched, once its
// key is known to be new; of a repeated key the last value counts, in the place of the first). Throws
// nlohmann's parse_error or out_of_range for a text that is not JSON, as its own parser does, and
// JsonLimitError past a limit.
[[nodiscard]] Json readJson(std::string_view text, const JsonLimits& limits = {});
// The same into nlohmann's plain (sorted) JSON, for formats whose key order means nothing.
[[nodiscard]] nlohmann::json readPlainJson(std::string_view text, const JsonLimits& limits = {});
// None where readJson throws.
[[nodiscard]] std::optional<Json> tryReadJson(std::string_view text, const JsonLimits& limits = {});

} // namespace brixo
