#pragma once

namespace brixo {

class AppDatabase;
class DatabaseOperations;

// The appliers of comandas and their items.
void registerComandaAppliers(DatabaseOperations& operations, AppDatabase& database);

} // namespace brixo
