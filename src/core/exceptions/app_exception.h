#pragma once

#include <QHashFunctions>
#include <QString>
#include <QVariant>
#include <exception>
#include <string>

namespace brixo {

// The error that reaches the user. Its message is looked up when it is read, so it follows the
// language that is current when the error is shown rather than when it was raised.
class AppException : public std::exception {
public:
    enum class Kind {
        NoStock,
        InvalidCredentials,
        Unauthorized,
        NoOpenWorkingTurn,
        WorkingTurnMustBeClosed,
        EntityInUse,
        Unknown
    };

    [[nodiscard]] static AppException noStock();
    [[nodiscard]] static AppException invalidCredentials();
    [[nodiscard]] static AppException unauthorized();
    [[nodiscard]] static AppException noOpenWorkingTurn();
    [[nodiscard]] static AppException workingTurnMustBeClosed();
    // `message` is already localized; it is shown unchanged.
    [[nodiscard]] static AppException entityInUse(QString message);
    // Wraps any caught error; a null QVariant stands for a missing one.
    [[nodiscard]] static AppException unknown(QVariant error = {});
    [[nodiscard]] static AppException unknown(const std::exception& error);

    [[nodiscard]] Kind kind() const { return m_kind; }
    // EntityInUse: its text; Unknown: the text form of the wrapped error ("null" when missing); else empty.
    [[nodiscard]] QString detail() const;
    // The error wrapped by Unknown; null for the other kinds.
    [[nodiscard]] const QVariant& error() const { return m_error; }

    [[nodiscard]] QString message() const;
    // Unknown: message, ": " and the wrapped error's text; the other kinds: message.
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char* what() const noexcept override;

    // Same kind and, for EntityInUse and Unknown, equal text or deeply equal error.
    friend bool operator==(const AppException& a, const AppException& b);

private:
    AppException(Kind kind, QString text, QVariant error);

    Kind m_kind;
    QString m_text;
    QVariant m_error;
    mutable std::string m_what;
};

[[nodiscard]] size_t qHash(const AppException& exception, size_t seed = 0);

// Hash that agrees with QVariant equality on nested lists (in order) and maps (in any order).
[[nodiscard]] size_t deepHash(const QVariant& value, size_t seed = 0);

// Readable text of a wrapped error: "null", the string itself, "[a, b]", "{k: v}".
[[nodiscard]] QString variantText(const QVariant& value);

} // namespace brixo
