#pragma once

namespace brixo {

class AppDatabase;
class DatabaseOperations;

// The create, update and delete executors of the server's seventeen document and catalogue entity kinds,
// and the capture of the rows a delete takes along.
void installCrudExecutors(DatabaseOperations& operations, AppDatabase& database);

} // namespace brixo
