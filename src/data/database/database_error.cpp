#include "data/database/database_error.h"

namespace brixo {

DatabaseError::DatabaseError(int code, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_code(code) {}

} // namespace brixo
