/*
 * Hands every caller a mutable reference to the same file-local record.
 */
#include "app/current_selection.h"

namespace app {

namespace {

selection::SelectionState theSelection;

}  // namespace

selection::SelectionState& currentSelection() { return theSelection; }

}  // namespace app
