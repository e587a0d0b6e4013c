#pragma once

// The record JSON type without the heavy nlohmann header, for declarations; code that builds or reads
// JSON includes data/records/json_value.h or <nlohmann/json.hpp>.

#include <nlohmann/json_fwd.hpp>

namespace brixo {

// Key order is part of the record JSON form, hence ordered_json.
using Json = nlohmann::ordered_json;

} // namespace brixo
