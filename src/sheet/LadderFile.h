// Ladder files: the compressed stream layout and the open and save flows.
#pragma once

#include <string>

namespace vornlet {

extern bool TempNameNeeded;
extern std::string TempLoadFile;

// Forgets the temporary file of this run; part of the sheet module's start-up.
void ResetTempFileState();

}  // namespace vornlet
