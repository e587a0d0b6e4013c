#pragma once

#include <QStringList>

namespace brixo::test {

class DaoTestDatabase;

// The summaries of the stored audit rows of one entity type, oldest first, as the audit screen shows them.
[[nodiscard]] QStringList auditSummaries(DaoTestDatabase& db, const QString& entityType);

} // namespace brixo::test
