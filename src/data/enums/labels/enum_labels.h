#pragma once

#include "data/enums/audit_action.h"
#include "data/enums/brixo_modules.h"
#include "data/enums/comanda_status.h"
#include "data/enums/discount_type.h"
#include "data/enums/fixed_expense_frequency.h"
#include "data/enums/merma_reason.h"
#include "data/enums/movement_type.h"
#include "data/enums/return_reason.h"
#include "data/enums/stock_entity_type.h"
#include "data/enums/unit_type.h"
#include "data/enums/user_role.h"

#include <QString>

namespace brixo {

// The text that stands for a stored value, in the language current at the call. Nothing is cached:
// a label made after a language change comes in the new language.
[[nodiscard]] QString label(UnitType value);
[[nodiscard]] QString label(DiscountType value);
[[nodiscard]] QString label(UserRole value);
[[nodiscard]] QString label(BrixoModules value);
[[nodiscard]] QString label(ComandaStatus value);
[[nodiscard]] QString label(MermaReason value); // also part of stored stock-movement reasons
[[nodiscard]] QString label(ReturnReason value);
[[nodiscard]] QString label(FixedExpenseFrequency value);
[[nodiscard]] QString label(MovementType value);
[[nodiscard]] QString label(StockEntityType value);
[[nodiscard]] QString label(AuditAction value);

// The caption of the button that moves a comanda on from the status; empty where there is no move.
[[nodiscard]] QString actionLabel(ComandaStatus value);

} // namespace brixo
