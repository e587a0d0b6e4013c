#pragma once

#include <stdexcept>

namespace brixo {

// Malformed text that was parsed (a number, a date, JSON).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An operation that waited longer than it may.
class TimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace brixo
