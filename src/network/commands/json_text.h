#pragma once

#include "data/records/json_value.h"

#include <string>

namespace brixo {

// The compact text of the value, byte for byte what value.dump() writes (throwing where it throws, on text
// that is not UTF-8), written faster: texts that need no escape are copied whole rather than decoded
// character by character. A journalled write turns hundreds of payloads into text.
[[nodiscard]] std::string compactJsonText(const Json& value);

} // namespace brixo
