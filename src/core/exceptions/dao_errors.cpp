#include "core/exceptions/dao_errors.h"

#include <utility>

namespace brixo {

TextFormError::TextFormError(const char* prefix, QString message)
    : m_message(std::move(message))
    , m_what((QString::fromUtf8(prefix) + m_message).toStdString()) {}

PlainError::PlainError(QString message)
    : TextFormError("Exception: ", std::move(message)) {}

StateError::StateError(QString message)
    : TextFormError("Bad state: ", std::move(message)) {}

UnsupportedError::UnsupportedError(QString message)
    : TextFormError("Unsupported operation: ", std::move(message)) {}

} // namespace brixo
