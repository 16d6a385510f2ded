// Editing operations on the sheet other than typing an element, and the modifier-click
// transfer state.
#pragma once

namespace vornlet {

extern bool DragPending;
extern int DragSourceCol;
extern int DragSourceRow;

// Disarms the modifier-click transfer; part of the sheet module's start-up.
void ResetDragState();

}  // namespace vornlet
