#pragma once

#include <QString>
#include <array>
#include <optional>

namespace brixo {

class Connection;

struct ExpenseCategoryDefaults {
    qint64 iconCode;
    qint64 colorValue;
};

struct DefaultExpenseCategory {
    const char* name;
    ExpenseCategoryDefaults defaults;
};

// Stored in English whatever the interface language.
inline constexpr std::array<DefaultExpenseCategory, 16> defaultExpenseCategories{{
    {"Rent", {0xF109, 0xFF1976D2}},
    {"Utilities", {0xEEDD, 0xFFF9A825}},
    {"Payroll", {0xF266, 0xFF388E3C}},
    {"Supplies", {0xF134, 0xFFEF6C00}},
    {"Maintenance", {0xEF06, 0xFF757575}},
    {"Marketing", {0xEF27, 0xFF7B1FA2}},
    {"Transportation", {0xF18E, 0xFF3F51B5}},
    {"Office Supplies", {0xEFAE, 0xFF795548}},
    {"Taxes", {0xF2EF, 0xFFD32F2F}},
    {"Insurance", {0xF379, 0xFF00897B}},
    {"Software & Subscriptions", {0xEF62, 0xFF0097A7}},
    {"Equipment & Technology", {0xEFBB, 0xFF455A64}},
    {"Training", {0xF33C, 0xFF512DA8}},
    {"Travel & Per Diem", {0xF086, 0xFF0288D1}},
    {"Entertainment", {0xF06A4, 0xFFC2185B}},
    {"Other", {0xEF37, 0xFF9E9E9E}},
}};

inline const QString expenseIconRepairFlag = QStringLiteral("_expense_icon_repair_v1");

// Inserts each default category whose exact name is missing.
void seedDefaultExpenseCategories(Connection& connection);

// Brings a created or upgraded file into the state the rest of the application relies on (indexes, default
// rows, repairs), inside the transaction that then records the current schema version. `previousVersion`
// is empty for a file created in this open. The connection's setup has already set the busy time-out and
// the journal mode; foreign keys are switched on once the transaction has committed.
void runOpenMaintenance(Connection& connection, std::optional<int> previousVersion);

} // namespace brixo
