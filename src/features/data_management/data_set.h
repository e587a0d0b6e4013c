#pragma once

#include "core/export/export_table.h"

#include <QStringList>
#include <vector>

namespace brixo {

// The two files a data set leaves as, in the order the format dialog offers them.
enum class DataExportFormat { csv, xls };

// One exportable table: its column titles and one row per stored record, whose cells are only texts,
// integers or reals (an absent value is an empty text).
struct DataSet {
    QStringList headers;
    std::vector<ExportRow> rows;
};

} // namespace brixo
