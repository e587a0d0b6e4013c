#pragma once

#include <stdexcept>

namespace brixo {

// A stored or transmitted value that breaks its format; fails the read that met it.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace brixo
