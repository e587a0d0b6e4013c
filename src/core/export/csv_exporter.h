#pragma once

#include "core/export/export_table.h"

#include <QStringList>

namespace brixo {

// A table as CSV text: records end with CR LF except the last, fields are quoted only when they must be.
class CsvExporter {
public:
    [[nodiscard]] static QString exportTable(const QStringList& headers, const std::vector<ExportRow>& rows);
    [[nodiscard]] static QString plainText(const ExportValue& value);
};

} // namespace brixo
