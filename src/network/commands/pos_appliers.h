#pragma once

namespace brixo {

class AppDatabase;
class DatabaseOperations;

// The appliers of cart lines, cart instances and pre-sales.
void registerPosAppliers(DatabaseOperations& operations, AppDatabase& database);

} // namespace brixo
