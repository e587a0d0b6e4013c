#pragma once

#include <QString>
#include <exception>
#include <string>

namespace brixo {

// A failure whose text form names its kind, the way a command result carries it: a prefix and the
// message. what() gives the text form.
class TextFormError : public std::exception {
public:
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] QString toString() const { return QString::fromUtf8(m_what); }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

protected:
    TextFormError(const char* prefix, QString message);

private:
    QString m_message;
    std::string m_what;
};

// A data rule that refused an operation: "Exception: " + message.
class PlainError final : public TextFormError {
public:
    explicit PlainError(QString message);
};

// An operation called in a state that does not allow it: "Bad state: " + message.
class StateError final : public TextFormError {
public:
    explicit StateError(QString message);
};

// An operation that is not offered at all: "Unsupported operation: " + message.
class UnsupportedError final : public TextFormError {
public:
    explicit UnsupportedError(QString message);
};

} // namespace brixo
