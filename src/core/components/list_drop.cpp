/*
 * Converts between drop slots and final positions: a card dragged from 1 to slot 3 lands at 2, and
 * a view move from 1 to 2 gives slot 3 again.
 */
#include "core/components/list_drop.h"

namespace brixo {

int dropTarget(int from, int slot) {
    return from < slot ? slot - 1 : slot;
}

int dropSlotOfViewMove(int from, int to) {
    return to > from ? to + 1 : to;
}

} // namespace brixo
