// Vornlet's devices as IEC 61131-3 variables, one table for the instruction list: inputs,
// outputs and relays as bits of the input, output and memory areas, data registers as memory
// words, timers and counters as TON and CTU instances named after the device.
#pragma once

#include <optional>
#include <string>

namespace vornlet {

// "%IX0.1" for X001, "%QX1.0" for Y010, "%MX0.3" for M003, "%MW12" for D012, "5" for K5,
// "T000.Q" for a contact on T000 and "C001.Q" for one on C001; no value for any other text.
std::optional<std::string> IecBitOperand(const std::string& device);
// A word operand of a compare or function box: "%MW12" for D012, "5" for K5, "-3" for K-3.
std::optional<std::string> IecWordOperand(const std::string& operand);
// Whether the device is a timer (T) or counter (C): the instance the IL declares.
bool IsTimerDevice(const std::string& device);
bool IsCounterDevice(const std::string& device);

// A text as an IEC identifier for a program's name: letters and digits kept, anything else an
// underscore, and a leading "P" where it would begin with a digit or be empty.
std::string IecIdentifier(const std::string& text);

}  // namespace vornlet
