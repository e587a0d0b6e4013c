#pragma once

#include <QString>
#include <exception>
#include <string>

namespace brixo {

// An error that carries a message and shows it after a fixed prefix in its text form (what()).
class MessageError : public std::exception {
public:
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

protected:
    MessageError(const QString& prefix, QString message);

private:
    QString m_message;
    std::string m_what;
};

// A rule refused the operation; text form "Exception: " + message.
class PlainError : public MessageError {
public:
    explicit PlainError(QString message);
};

// The current state does not allow the operation; text form "Bad state: " + message.
class StateError : public MessageError {
public:
    explicit StateError(QString message);
};

// The operation is not offered here; text form "Unsupported operation: " + message.
class UnsupportedError : public MessageError {
public:
    explicit UnsupportedError(QString message);
};

} // namespace brixo
