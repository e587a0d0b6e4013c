#pragma once

#include <QStringList>

namespace brixo {

class Connection;

// Empties every table a client PC copies from its server, children before parents, so that a snapshot can
// refill them; the application settings named in keptSettings and the sync journal stay. Opens no
// transaction: the snapshot's one holds the wipe and the refill together.
void clearReplicatedTables(Connection& connection, const QStringList& keptSettings);

} // namespace brixo
