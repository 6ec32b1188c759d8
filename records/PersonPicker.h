#pragma once
// The person picker of a record window: the boxes the record rules filled (records/rules/CellButtons.h)
// shown in the picker dialog, and what the user left in them read back. Any record window that has
// person buttons shows its picker through this.

#include "records/rules/CellButtons.h"

namespace core {
class Family;
}

namespace records {

// Shows the picker with the boxes' texts (and its maiden-name box, its Deceased box or a locked,
// empty surname box when asked) until the user closes it, then takes the boxes' texts and the tick
// back; what was shown is hidden and the surname box unlocked again afterwards.
void askPerson(core::Family& picker, rules::PersonBoxes& boxes);

// The picker's boxes as they stand, so that a fill that finds no field leaves a box as it was.
rules::PersonBoxes pickerBoxes(const core::Family& picker);

}  // namespace records
