/*
 * Composes each error's full text once, in the base constructor, from the prefix its subclass
 * hands up, so what() has nothing left to convert or allocate.
 */
#include "core/exceptions/dao_errors.h"

namespace brixo {

// m_what reads the member, as the argument has been moved from; m_message must stay declared
// before m_what.
MessageError::MessageError(const QString& prefix, QString message)
    : m_message(std::move(message))
    , m_what((prefix + m_message).toStdString()) {}

PlainError::PlainError(QString message)
    : MessageError(QStringLiteral("Exception: "), std::move(message)) {}

StateError::StateError(QString message)
    : MessageError(QStringLiteral("Bad state: "), std::move(message)) {}

UnsupportedError::UnsupportedError(QString message)
    : MessageError(QStringLiteral("Unsupported operation: "), std::move(message)) {}

} // namespace brixo
