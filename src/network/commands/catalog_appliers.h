#pragma once

namespace brixo {

class AppDatabase;
class DatabaseOperations;

// The appliers of taxes, exchange rates and recipe links.
void registerCatalogAppliers(DatabaseOperations& operations, AppDatabase& database);

} // namespace brixo
