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

// The device at an IEC location, the way back of the table: "X001" for "%IX0.1", "D012" for
// "%MW12"; no value for a location the table lacks (a bit number beyond 7 among them).
std::optional<std::string> DeviceAtLocation(const std::string& location);
// The milliseconds of an IEC TIME literal ("T#5s", "TIME#1m30s", "t#2s_500ms"); no value for
// any other text.
std::optional<long long> TimeLiteralMilliseconds(const std::string& text);
// A TIME literal of milliseconds, as the export writes presets: "T#5s", "T#2500ms".
std::string TimeLiteral(long long milliseconds);

// A text as an IEC identifier for a program's name: letters and digits kept, anything else an
// underscore, and a leading "P" where it would begin with a digit or be empty.
std::string IecIdentifier(const std::string& text);

}  // namespace vornlet
