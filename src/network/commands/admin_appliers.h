#pragma once

namespace brixo {

class AppDatabase;
class DatabaseOperations;

// The appliers of fixed expenses, user-area assignments and audit-log entries.
void registerAdminAppliers(DatabaseOperations& operations, AppDatabase& database);

} // namespace brixo
