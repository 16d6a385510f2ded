// The command interpreter: the typed operand text becomes one element at the cursor.
#pragma once

#include <string>
#include <vector>

#include "core/codec/CellCodec.h"

namespace vornlet {

class DeviceComments;

// Reads the command text, writes at most one cell by PendingKind, then repaints, hides the
// command window and empties its text (unless the cursor is on the END row). True when a
// cell was written. Where a device is expected, a name from names stands for its device, and
// the cell stores the device. It does not look at the devices the operands name: the command
// window asks CommandRefusal first, and the compile checks every operand.
bool InterpretCommand(const DeviceComments* names = nullptr);

// InterpretCommand as the document's command "Place element", one undoable step. With
// advance, keyboard entry then goes on where the next element belongs: beside a contact, and
// at the start of the next line after an output. True when a cell was written.
bool PlaceElementCommand(const DeviceComments* names = nullptr, bool advance = true);

// Why the text cannot place the element PendingKind names: an operand that is no device of
// the controller ("X999") or one the element cannot use ("Q12", "OUT X000"), names from names
// read as their devices. Empty when it can, and for a text that makes no element at all, which
// the interpreter refuses silently.
std::string CommandRefusal(const std::string& text, const DeviceComments* names = nullptr);

// Why an element of the kind cannot hold these operands (stored as in its cell, "0" for one
// not given), decoded as the compile decodes its statement; empty when it can.
std::string ElementOperandRefusal(ElementKind kind, const std::vector<std::string>& operands);

// True when the text contains an upper-case "C" or "T": the timer/counter coil form.
bool IsCounterTimerText(const std::string& text);

// The output instructions the command window's hint line names after a device's range, in
// brackets and joined by dots: "[SET.RST.PLS.PLF.MC.MCR]".
std::string OutputInstructionHint();

}  // namespace vornlet
