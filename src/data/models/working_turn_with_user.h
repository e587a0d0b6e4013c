#pragma once

#include "data/records/user.h"
#include "data/records/working_turn.h"

#include <QString>

namespace brixo {

// A working turn with the user who opened it (the user whose id is the turn's openedByUserId).
struct WorkingTurnWithUser {
    WorkingTurn workingTurn;
    User user;

    // The length of the turn: "<m> min" under an hour, "<h> h <m> m" from an hour on, and the text
    // "in progress" of the current language while the turn is open.
    [[nodiscard]] QString duration() const;
    [[nodiscard]] QString toString() const;

    friend bool operator==(const WorkingTurnWithUser&, const WorkingTurnWithUser&) = default;
};
[[nodiscard]] size_t qHash(const WorkingTurnWithUser& value, size_t seed = 0);

// The text of a closed turn's length; a negative length (end before start) shows as "0 min".
[[nodiscard]] QString formatTurnDuration(qint64 milliseconds);

} // namespace brixo
