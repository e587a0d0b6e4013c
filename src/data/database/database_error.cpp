/*
 * Keeps an SQLite result code beside the exception text and tests its low byte for SQLITE_FULL.
 */
#include "data/database/database_error.h"

#include <sqlite3.h>

namespace brixo {

DatabaseError::DatabaseError(int code, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_code(code) {}

bool DatabaseError::isStorageFull() const {
    return (m_code & 0xff) == SQLITE_FULL;
}

} // namespace brixo
