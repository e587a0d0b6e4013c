#pragma once

#include "data/database/database_error.h"

#include <QString>
#include <exception>

namespace brixo {

// Why the database file could not be opened: the one error every failed open ends in, for the log and for
// the page that tells the user. Its text names the file and the cause.
class DatabaseOpenError : public DatabaseError {
public:
    enum class Cause {
        NotADatabase,
        NotAFile,
        Damaged,
        NewerVersion,
        ForeignFile,
        ReadOnlyFolder,
        ReadOnlyFile,
        Busy,
        Other
    };

    // fileVersion is read for NewerVersion only; detail is the underlying failure, when there is one.
    DatabaseOpenError(Cause cause, QString filePath, QString detail = {}, int code = 0, int fileVersion = 0);

    // The failure of an open of `filePath` as an open error: one already classified stays as it is.
    [[nodiscard]] static DatabaseOpenError fromFailure(std::exception_ptr failure, const QString& filePath);

    [[nodiscard]] Cause cause() const { return m_cause; }
    [[nodiscard]] QString filePath() const { return m_filePath; }
    [[nodiscard]] QString detail() const { return m_detail; }
    [[nodiscard]] int fileVersion() const { return m_fileVersion; }
    // The cause in words, e.g. "not a database" or "newer version 49".
    [[nodiscard]] QString causeText() const;
    // The message with the underlying failure, for the log.
    [[nodiscard]] QString logText() const;

private:
    Cause m_cause;
    QString m_filePath;
    QString m_detail;
    int m_fileVersion;
};

} // namespace brixo
