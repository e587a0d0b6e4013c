#pragma once

#include <QDateTime>
#include <QString>
#include <variant>
#include <vector>

namespace brixo {

// The two file formats a list can be exported to, in the order the export menus offer them.
enum class ExportFormat { xls, pdf };

// One cell of an exported table: none, a whole or real number, a yes/no, a moment or a text.
using ExportValue = std::variant<std::monostate, qint64, double, bool, QDateTime, QString>;
using ExportRow = std::vector<ExportValue>;

} // namespace brixo
