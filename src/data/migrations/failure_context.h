#pragma once

#include "data/database/database_error.h"

#include <QString>
#include <stdexcept>

namespace brixo {

// Rethrows the exception being handled with `prefix` before its message, so that the one log line of a
// failed open says where it failed; a database error keeps its code (a busy file is tried again).
[[noreturn]] inline void rethrowWithContext(const QString& prefix) {
    try {
        throw;
    } catch (const DatabaseError& error) {
        throw DatabaseError(error.code(), prefix + error.message());
    } catch (const std::exception& error) {
        throw std::runtime_error((prefix + QString::fromUtf8(error.what())).toStdString());
    }
}

} // namespace brixo
