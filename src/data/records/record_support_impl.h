#pragma once

// What the generated record sources build on.

#include "data/records/field_compare.h"
#include "data/records/json_value.h"
#include "data/records/row_fields.h"
#include "data/records/text_form.h"
#include "data/tables/schema_tables.h"
#include "data/tables/table_info.h"
