#pragma once

namespace brixo {

class CustomActionTable;

// Sign-in, password, modules, areas and avatar of users ("user").
void addUserActions(CustomActionTable& table);
// Opening, closing and sales total of working turns.
void addWorkingTurnActions(CustomActionTable& table);
// The generator's bookkeeping of recurring expenses, and the expense total of a period.
void addFixedExpenseActions(CustomActionTable& table);
void addExpenseActions(CustomActionTable& table);
// Audit entries and their pruning, settings, and a currency created when missing.
void addAuditLogActions(CustomActionTable& table);
void addAppSettingActions(CustomActionTable& table);
void addCurrencyActions(CustomActionTable& table);

// All of the above.
void addAdminActions(CustomActionTable& table);

} // namespace brixo
