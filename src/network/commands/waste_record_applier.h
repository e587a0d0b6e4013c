#pragma once

namespace brixo {

class AppDatabase;
class DatabaseOperations;

// The applier of waste records, which keeps each record, the stock it took and its outgoing movement in
// step.
void registerWasteRecordApplier(DatabaseOperations& operations, AppDatabase& database);

} // namespace brixo
