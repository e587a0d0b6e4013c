#pragma once

#include <QString>
#include <map>

namespace brixo {
class Connection;
}

namespace brixo::test {

// One row in every table of the schema, each pointing at the rows of the tables it refers to, written
// through SQL alone with the foreign keys checked: table "t" holds the row "t-1". The sync journal's row
// takes the id given (its highest so far).
void fillEveryTable(Connection& connection, qint64 syncLogId = 7);

// The number of rows of every table of the schema, by name.
[[nodiscard]] std::map<QString, qint64> tableCounts(Connection& connection);

} // namespace brixo::test
