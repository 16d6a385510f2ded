// The command interpreter: the typed operand text becomes one element at the cursor.
#pragma once

#include <string>

namespace vornlet {

class DeviceComments;

// Reads the command text, writes at most one cell by PendingKind, then repaints, hides the
// command window and empties its text (unless the cursor is on the END row). Where a device is
// expected, a name from names stands for its device, and the cell stores the device.
void InterpretCommand(const DeviceComments* names = nullptr);

// True when the text contains an upper-case "C" or "T": the timer/counter coil form.
bool IsCounterTimerText(const std::string& text);

}  // namespace vornlet
