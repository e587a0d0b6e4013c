#pragma once

namespace brixo {

class AppDatabase;
class DatabaseOperations;

// The appliers of payment methods and of product and expense categories.
void registerReferenceAppliers(DatabaseOperations& operations, AppDatabase& database);

} // namespace brixo
