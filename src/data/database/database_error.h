#pragma once

#include <QString>
#include <stdexcept>

namespace brixo {

// A failure reported by SQLite (or by the database layer itself), with SQLite's result code.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int code, const QString& message);

    // The (extended) SQLite result code, e.g. SQLITE_CONSTRAINT_UNIQUE.
    [[nodiscard]] int code() const { return m_code; }
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
    // The disk or the file's size limit left no room for the write.
    [[nodiscard]] bool isStorageFull() const;

private:
    int m_code;
};

} // namespace brixo
