#pragma once

#include <QString>
#include <exception>
#include <string>

namespace brixo {

// A failure of the update feature: one message text, which the update state shows to the user as it is.
class UpdateError : public std::exception {
public:
    explicit UpdateError(QString message);

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// The manifest's text is not a JSON object, or a version can't name an installer file. Of the manifest's
// failures only this one reaches the caller of a manifest fetch.
class UpdateFormatError : public UpdateError {
public:
    using UpdateError::UpdateError;
};

// A manifest field of the wrong JSON type.
class UpdateTypeError : public UpdateError {
public:
    using UpdateError::UpdateError;
};

// An operation the manifest can't serve, such as a download without an address.
class UpdateStateError : public UpdateError {
public:
    using UpdateError::UpdateError;
};

// The installer could not be downloaded.
class UpdateDownloadException : public UpdateError {
public:
    using UpdateError::UpdateError;
    [[nodiscard]] QString toString() const { return QStringLiteral("UpdateDownloadException: ") + message(); }
};

// The installer could not be run, or it failed.
class UpdateLaunchException : public UpdateError {
public:
    using UpdateError::UpdateError;
    [[nodiscard]] QString toString() const { return QStringLiteral("UpdateLaunchException: ") + message(); }
};

} // namespace brixo
