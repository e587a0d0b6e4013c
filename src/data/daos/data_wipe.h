#pragma once

#include <span>

namespace brixo {

class Connection;

// Empties every table of this PC's database; with preserveUsers the users and their module permissions
// stay (their area links go with the areas). Runs on the worker and opens no transaction: each caller holds
// the wipe and what it writes next in one. Afterwards the sync journal's counter is one higher than the wipe
// left it, so a client cursor from before the wipe always meets a gap and takes a fresh snapshot.
void deleteAll(Connection& connection, bool preserveUsers = false);

// The 35 tables deleteAll empties, in its order; the last two are the users' own.
[[nodiscard]] std::span<const char* const> wipedTables();

} // namespace brixo
