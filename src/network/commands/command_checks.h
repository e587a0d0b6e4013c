#pragma once

#include <QString>

namespace brixo {

class Command;

// The largest magnitude of any number in a command's data: far above any amount, quantity or epoch
// millisecond time, and below the point where a whole number no longer fits a double exactly.
inline constexpr double largestDataNumber = 1e15;
// Our command ids are "cmd_" and a UUID; a longer one is no command of ours.
inline constexpr qsizetype longestCommandId = 128;

// Refuses, before it runs, a command that cannot be what its kind needs: no id, no target row for a row
// write, a number out of range, or a value of the wrong kind where a writer would
// otherwise write nothing and report the row as deleted. Throws PlainError naming what is wrong.
void checkCommand(const Command& command);

} // namespace brixo
