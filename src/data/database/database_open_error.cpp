/*
 * Sorts a failed database open into a cause and builds the texts that report it. fromFailure()
 * takes whatever was thrown and picks the cause from SQLite's result code, or from the state of
 * the path when the code only says that access failed. The same wording serves the exception
 * message and causeText().
 */
#include "data/database/database_open_error.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace brixo {

namespace {

using Cause = DatabaseOpenError::Cause;

QString causeWords(Cause cause, const QString& detail, int fileVersion) {
    switch (cause) {
    case Cause::NotADatabase:
        return QStringLiteral("not a database");
    case Cause::NotAFile:
        return QStringLiteral("it is a folder, not a file");
    case Cause::Damaged:
        return QStringLiteral("damaged");
    case Cause::NewerVersion:
        return QStringLiteral("newer version %1").arg(fileVersion);
    case Cause::ForeignFile:
        return QStringLiteral("it holds another application's tables");
    case Cause::ReadOnlyFolder:
        return QStringLiteral("the folder is read-only");
    case Cause::ReadOnlyFile:
        return QStringLiteral("the file is read-only");
    case Cause::Busy:
        return QStringLiteral("busy");
    case Cause::Other:
        break;
    }
    // Other has no fixed wording, so the failure's own text stands in.
    return detail;
}

QString openMessage(Cause cause, const QString& filePath, const QString& detail, int fileVersion) {
    return QStringLiteral("Cannot open the database %1: %2")
        .arg(filePath, causeWords(cause, detail, fileVersion));
}

// A file SQLite could not open or write: a folder in its place, the folder or the file refuses writing, or
// something else.
Cause accessCause(const QString& filePath) {
    const QFileInfo file(filePath);
    const QFileInfo folder(file.absolutePath());
    if (file.isDir())
        return Cause::NotAFile;
    if (folder.isDir() && !folder.isWritable())
        return Cause::ReadOnlyFolder;
    // A file that does not exist is not writable either; without the exists() test it would be
    // reported as read-only.
    if (file.exists() && !file.isWritable())
        return Cause::ReadOnlyFile;
    return Cause::Other;
}

Cause causeOfCode(int code, const QString& filePath) {
    // The low byte is the primary code: SQLITE_CANTOPEN_ISDIR is 526, and 526 & 0xff gives 14,
    // SQLITE_CANTOPEN.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return Cause::NotADatabase;
    case SQLITE_CORRUPT:
        return Cause::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Cause::Busy;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
        return accessCause(filePath);
    default:
        return Cause::Other;
    }
}

} // namespace

// The base class is built first, so the message reads filePath and detail before they are moved
// into the members.
DatabaseOpenError::DatabaseOpenError(Cause cause, QString filePath, QString detail, int code, int fileVersion)
    : DatabaseError(code, openMessage(cause, filePath, detail, fileVersion))
    , m_cause(cause)
    , m_filePath(std::move(filePath))
    , m_detail(std::move(detail))
    , m_fileVersion(fileVersion) {}

DatabaseOpenError DatabaseOpenError::fromFailure(std::exception_ptr failure, const QString& filePath) {
    try {
        std::rethrow_exception(failure);
    } catch (const DatabaseOpenError& error) {
        // Caught ahead of its base class, so a cause already decided is kept instead of being
        // derived again from the code.
        return error;
    } catch (const DatabaseError& error) {
        return {causeOfCode(error.code(), filePath), filePath, error.message(), error.code()};
    } catch (const std::exception& error) {
        return {Cause::Other, filePath, QString::fromUtf8(error.what())};
    } catch (...) {
        return {Cause::Other, filePath, QStringLiteral("unknown failure")};
    }
}

QString DatabaseOpenError::causeText() const {
    return causeWords(m_cause, m_detail, m_fileVersion);
}

QString DatabaseOpenError::logText() const {
    // For Other the message already ends with the detail; a Busy failure gets it appended, as in
    // "busy (database is locked)".
    if (m_cause == Cause::Other || m_detail.isEmpty())
        return message();
    return QStringLiteral("%1 (%2)").arg(message(), m_detail);
}

} // namespace brixo
