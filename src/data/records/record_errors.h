#pragma once

#include <QString>
#include <stdexcept>

namespace brixo {

// A companion or record refused by the integrity check before anything was written.
class InvalidDataError : public std::runtime_error {
public:
    explicit InvalidDataError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// A result row or JSON map that does not make a record; the whole read fails with it.
class RecordReadError : public std::runtime_error {
public:
    explicit RecordReadError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

} // namespace brixo
