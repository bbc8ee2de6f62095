// The program's one selection record, alive for the whole run. Only the shell reaches it: it hands
// the record to the dialogs (the date dialog among them), the profile, the status lines and the
// chart screen as a parameter.
#pragma once

#include "selection/selection_state.h"

namespace app {

selection::SelectionState& currentSelection();

}  // namespace app
