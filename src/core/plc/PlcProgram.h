// A statement list loaded for the controller: every statement decoded once into a compact
// instruction whose operands are indexes into the device memory, and whose place on the
// block stack, the output stack and the MC zones is worked out before the first scan.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Errors.h"
#include "core/device/DeviceModel.h"
#include "core/device/InstructionTable.h"

namespace vornlet {

// Bits of the device memory: X, Y, M, S, T contacts, C contacts, 256 each, in this order.
inline constexpr int kBitCount = 6 * kDeviceCount;
// Words: D, T values, C values, 256 each, then the program's constants.
inline constexpr int kWordCount = 3 * kDeviceCount;

int BitIndex(const Operand& device);   // X Y M S T C
int WordIndex(const Operand& device);  // D, and the values of T and C

struct Instruction {
    Code code = Code::End;
    uint8_t aux = 0;    // a compare's outcome mask, or the output-stack slot of MPS, MRD, MPP
    uint8_t level = 0;  // MC zones open here
    uint16_t slot = 0;  // the block-stack slot of the current result
    uint16_t a = 0;     // first operand: a bit or word index, a timer or counter number
    uint16_t b = 0;     // second operand: a word index (set value, source, shift count)
    uint16_t c = 0;     // destination word or bit index, or the instruction's own memory
};

struct PlcProgram {
    std::vector<Instruction> code;   // one per statement, END last
    std::vector<int16_t> constants;  // words kWordCount and up
    int blockSlots = 0;              // deepest block stack
    int memorySlots = 0;             // edges, pulses and counters remember their last result
};

// A listing that cannot run; what() is "line N: reason".
class ProgramError : public VornletError {
public:
    ProgramError(int line, const std::string& reason);
    int Line() const { return Where().line; }
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// Loads statement lines (the compiler's, or the text lines of a Send: words separated by
// blanks, CR LF allowed); blank lines carry no statement. Lines are counted from 1.
PlcProgram LoadProgram(const std::vector<std::string>& lines);
// The same for a whole text, cut into lines as SplitLines cuts it, without a copy of each line.
PlcProgram LoadProgramText(std::string_view text);

}  // namespace vornlet
