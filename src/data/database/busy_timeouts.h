#pragma once

#include <chrono>

namespace brixo {

// How long the database waits for a file that another process holds: each statement waits up to
// `statement` (SQLite's busy time-out); opening the file retries busy failures until `open` has passed.
struct BusyTimeouts {
    std::chrono::milliseconds statement{5000};
    std::chrono::milliseconds open{30000};
};

} // namespace brixo
