// The sheet's undoable change is a command of the core document; the editor names it here
// too, where its history's readers have always found it.
#pragma once

#include "core/sheet/SheetEditCommand.h"
