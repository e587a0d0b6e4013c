/*
 * Pulls in the row, column, value, error and JSON types that record declarations use, and only
 * forward-declares TableInfo, whose members need data/tables/table_info.h.
 */
#pragma once

// What the generated record headers build on.

#include "data/database/sql_row.h"
#include "data/database/statement_row.h"
#include "data/records/column_map.h"
#include "data/records/integrity_check.h"
#include "data/records/record_errors.h"
#include "data/records/record_json.h"
#include "data/records/value.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace brixo {

struct TableInfo;

} // namespace brixo
