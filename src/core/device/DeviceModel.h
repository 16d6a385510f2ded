// The controller's devices: the letters an operand may name, their ranges, and the roles in
// which an instruction may use them. The command window, the compiler and the controller all
// read these tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornlet {

enum class DeviceType : uint8_t {
    X,  // inputs
    Y,  // outputs
    M,  // auxiliary relays
    S,  // state relays
    T,  // timers: a contact bit and a 16-bit current value
    C,  // counters: the same
    D,  // data registers, 16-bit signed
    K,  // decimal constants
    N,  // nesting numbers of MC and MCR
};

// Every numbered device runs from 000 to 255, written with three digits.
inline constexpr int kDeviceCount = 256;
// Nesting numbers N0 to N7.
inline constexpr int kNestingCount = 8;
inline constexpr int kConstantMin = -32768;
inline constexpr int kConstantMax = 32767;
// The most statements a program may hold, END included: the controller's instruction fields
// are 16 bits wide. The compile refuses a longer listing, the controller a longer program.
inline constexpr int kMaxStatements = 65535;
// The controller's output stack: MPS pushes at most this many results. The compile refuses a
// rung whose outputs need more, the controller a program that pushes more.
inline constexpr int kOutputStackDepth = 11;

struct Operand {
    DeviceType type = DeviceType::X;
    int value = 0;  // the device number, the nesting number or the constant

    bool operator==(const Operand&) const = default;
};

char DeviceLetter(DeviceType type);
// "X000", "K-3", "N0".
std::string OperandText(const Operand& operand);

// The operand the text names, or the reason it names none.
struct OperandParse {
    std::optional<Operand> operand;
    std::string reason;  // set when there is no operand
};
OperandParse ParseOperand(std::string_view text);

// What an instruction does with an operand, and so which devices it accepts.
enum class OperandRole : uint8_t {
    Contact,      // read as a bit: X Y M S T C
    Word,         // read as a value: K D, and the current values of T and C
    Coil,         // written by OUT: Y M S, or T C with a set value
    SetValue,     // the set value of a timer or counter coil: K D
    Latch,        // written by SET: Y M S
    Reset,        // cleared by RST: Y M S T C D
    Pulse,        // written by PLS and PLF: Y M
    Register,     // written as a value: D
    CompareBits,  // CMP's three consecutive bits from Mn: M
    Nesting,      // MC and MCR: N
};

bool RoleAccepts(OperandRole role, DeviceType type);
// Why text cannot be an operand in this role of the named user (OUT, "a contact"); empty
// when it can.
std::string OperandRefusal(std::string_view user, OperandRole role, std::string_view text);
// The same for an operand already parsed.
std::string RoleRefusal(std::string_view user, OperandRole role, const Operand& operand);
// True for the roles that write their operand.
bool RoleWrites(OperandRole role);

// The range a letter typed first in the command window names, as its hint line shows it
// ("X000-255"); empty for letters that start no bit device.
std::string DeviceRangeHint(char letter);

}  // namespace vornlet
