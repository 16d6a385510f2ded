// The statement list as an IEC 61131-3 instruction list: one PROGRAM whose body computes the
// same outputs, scan by scan, with LD, AND, OR, their N forms, AND( and OR( for the blocks,
// NOT, ST, S and R, BOOL memories for the edges and pulses, timer and counter blocks called
// where their coils stand, timed for a stated scan time.
#pragma once

#include <string>
#include <vector>

#include "core/base/Errors.h"
#include "core/compiler/Statement.h"
#include "core/plc/PlcRuntime.h"

namespace vornlet {

// A statement the instruction list cannot express, or not as the controller runs it:
// "statement N (WORDS): reason".
class InstructionListError : public VornletError {
public:
    explicit InstructionListError(const std::string& text) : VornletError(text, Failure::Refused) {}
};

// The program text for a compiled listing (its lines as CompileListing gives them, END
// included or not), each line ended by LF. Its timers' contacts come on in the scan the
// controller's do when the program runs in a cyclic task of scanMs.
std::string InstructionListText(const std::vector<std::string>& listing,
                                const std::string& programName,
                                int scanMs = PlcRuntime::kDefaultScanMs);
// The same for the statements of a compile, each read as the words it prints.
std::string InstructionListText(const StatementList& listing, const std::string& programName,
                                int scanMs = PlcRuntime::kDefaultScanMs);

}  // namespace vornlet
