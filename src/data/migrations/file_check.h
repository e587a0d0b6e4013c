#pragma once

#include <QStringList>

namespace brixo {

class Connection;

// How thoroughly SQLite looks at the file: quick checks the pages and records, full also that every index
// matches its table.
enum class FileCheck { quick, full };

// What SQLite finds wrong in the file's structure; empty when the file is sound. Reads only.
[[nodiscard]] QStringList fileProblems(Connection& connection, FileCheck check);

// SQLite writes whole pages, so a file whose size is no multiple of its page size has lost its end.
[[nodiscard]] bool endsInsideAPage(Connection& connection);

// A file of another application stamped with one of our older versions: it holds none of the tables every
// version of ours had, and tables we never made.
[[nodiscard]] bool holdsAnotherApplicationsSchema(Connection& connection);

} // namespace brixo
