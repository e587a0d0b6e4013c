#pragma once

namespace brixo {

// A drop counts the slots of the list before the dragged card is removed, 0 to n. The card then lands at
// slot - 1 when it moves down, else at the slot.
[[nodiscard]] int dropTarget(int from, int slot);

// The slot of a move as a QML list reports it (the position after removal).
[[nodiscard]] int dropSlotOfViewMove(int from, int to);

} // namespace brixo
