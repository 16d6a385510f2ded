// Ladder files.
#include "sheet/LadderFile.h"

namespace vornlet {

// Both start with the values that ResetTempFileState gives them again.
bool TempNameNeeded = true;
std::string TempLoadFile;

void ResetTempFileState() {
    TempNameNeeded = true;
    TempLoadFile.clear();
}

}  // namespace vornlet
