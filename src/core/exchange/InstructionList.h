// The statement list as an IEC 61131-3 instruction list: one PROGRAM whose body computes the
// same outputs, scan by scan, with LD, AND, OR, their N forms, AND( and OR( for the blocks,
// NOT, ST, S and R, BOOL memories for the edges and pulses, timer and counter blocks called
// where their coils stand.
#pragma once

#include <string>
#include <vector>

#include "sheet/Errors.h"

namespace vornlet {

// A statement the instruction list cannot express, or not as the controller runs it:
// "statement N (WORDS): reason".
class InstructionListError : public VornletError {
public:
    using VornletError::VornletError;
};

// The program text for a compiled listing (its lines as CompileListing gives them, "END"
// included or not), each line ended by LF.
std::string InstructionListText(const std::vector<std::string>& listing,
                                const std::string& programName);

}  // namespace vornlet
