#pragma once

#include <QString>

namespace brixo {

struct AuditLog;

// The one-line text of an audit row, read from the details in the forms its writers use. Most words are
// fixed Spanish texts, the same in every interface language; the rest follow the current language.
[[nodiscard]] QString auditLogSummary(const AuditLog& row);

} // namespace brixo
