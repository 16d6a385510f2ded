// Editing operations on the sheet.
#include "sheet/EditOperations.h"

namespace vornlet {

bool DragPending = false;
int DragSourceCol = 0;
int DragSourceRow = 0;

void ResetDragState() {
    DragPending = false;
    DragSourceCol = 0;
    DragSourceRow = 0;
}

}  // namespace vornlet
