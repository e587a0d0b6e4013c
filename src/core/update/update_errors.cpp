/*
 * Stores the message also as UTF-8, so what() can return a lasting pointer.
 */
#include "core/update/update_errors.h"

namespace brixo {

UpdateError::UpdateError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toStdString()) {}

} // namespace brixo
