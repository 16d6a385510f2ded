// The device table of the instruction list.
#include "core/exchange/IecDevices.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace vornlet {

namespace {

// One row of the table both directions read: Location goes from letter to prefix, DeviceAtLocation
// from prefix to letter. Timers and counters have no row, since they become instances and not
// locations.
struct IecDevice {
    char letter;
    const char* prefix;  // the IEC location prefix
    bool bit;            // a bit address %..a.b (8 bits a byte) rather than a word %..n
};

constexpr std::array<IecDevice, 4> kDevices = {{
    {'X', "%IX", true},
    {'Y', "%QX", true},
    {'M', "%MX", true},
    {'D', "%MW", false},
}};

// The decimal number after the letter; no value when there is none or it is too long.
std::optional<int> NumberOf(const std::string& text) {
    // One letter and one to six digits, so the number fits an int. The letter itself is not
    // checked here; callers compare it.
    if (text.size() < 2 || text.size() > 7)
        return std::nullopt;
    int number = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

// The bit and word tables are kept apart by wantBit: D012 asked for as a bit finds no row and
// gives no value.
std::optional<std::string> Location(const std::string& device, bool wantBit) {
    const std::optional<int> number = NumberOf(device);
    if (!number)
        return std::nullopt;
    for (const IecDevice& d : kDevices) {
        if (d.letter != device[0] || d.bit != wantBit)
            continue;
        if (!d.bit)
            return std::string(d.prefix) + std::to_string(*number);
        // Eight bits to a byte: M012 gives 12 / 8 = 1 and 12 % 8 = 4, so "%MX1.4".
        return std::string(d.prefix) + std::to_string(*number / 8) + "." +
               std::to_string(*number % 8);
    }
    return std::nullopt;
}

// Pads to at least three digits, so 12 becomes "D012"; longer numbers keep all their digits.
std::string Device(char letter, long long number) {
    std::string digits = std::to_string(number);
    while (digits.size() < 3)
        digits.insert(0, "0");
    return std::string(1, letter) + digits;
}

// Digits only, at most nine of them.
std::optional<long long> Digits(std::string_view text) {
    // Nine digits leave ample room in a long long for the callers' arithmetic, byte times 8 or a
    // count times a unit's milliseconds.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    long long value = 0;
    for (const char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch)))
            return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    return value;
}

}  // namespace

std::optional<std::string> DeviceAtLocation(const std::string& location) {
    for (const IecDevice& d : kDevices) {
        const std::string_view prefix = d.prefix;
        if (location.size() <= prefix.size() || location.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string_view rest = std::string_view(location).substr(prefix.size());
        if (!d.bit) {
            const auto number = Digits(rest);
            return number ? std::optional(Device(d.letter, *number)) : std::nullopt;
        }
        // Split at the first dot; a second one lands in the bit part, where Digits refuses it.
        const size_t dot = rest.find('.');
        if (dot == std::string_view::npos)
            return std::nullopt;
        const auto byte = Digits(rest.substr(0, dot));
        const auto bit = Digits(rest.substr(dot + 1));
        // A larger bit number would name a bit of the next byte: 0.9 would come out as device 9,
        // which is written 1.1.
        if (!byte || !bit || *bit > 7)
            return std::nullopt;
        return Device(d.letter, *byte * 8 + *bit);
    }
    return std::nullopt;
}

// Reads number and unit pairs and adds them up: "T#1m30s" gives 60000 + 30000 = 90000. A number
// without a unit, a unit without a number or a decimal point gives no value.
std::optional<long long> TimeLiteralMilliseconds(const std::string& text) {
    std::string t;
    for (const char ch : text) {
        if (ch != '_')
            t += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    for (const char* prefix : {"time#", "t#"}) {
        if (t.starts_with(prefix)) {
            t.erase(0, std::string_view(prefix).size());
            break;
        }
        // The last prefix tried has failed too, so the text is no TIME literal.
        if (std::string_view(prefix) == "t#")
            return std::nullopt;
    }
    // Units longest first, so that "ms" is not read as "m" and "s".
    static const std::array<std::pair<const char*, long long>, 5> kUnits = {
        {{"ms", 1}, {"d", 86400000}, {"h", 3600000}, {"m", 60000}, {"s", 1000}}};
    long long total = 0;
    size_t i = 0;
    // A bare "T#" would otherwise skip the loop and read as 0.
    if (t.empty())
        return std::nullopt;
    while (i < t.size()) {
        size_t end = i;
        while (end < t.size() && std::isdigit(static_cast<unsigned char>(t[end])))
            ++end;
        const auto number = Digits(std::string_view(t).substr(i, end - i));
        if (!number)
            return std::nullopt;
        bool matched = false;
        for (const auto& [unit, factor] : kUnits) {
            if (t.compare(end, std::string_view(unit).size(), unit) == 0) {
                total += *number * factor;
                i = end + std::string_view(unit).size();
                matched = true;
                break;
            }
        }
        // The limit is tested after each pair, so the sum cannot overflow however many pairs
        // follow.
        if (!matched || total > 1'000'000'000'000LL)
            return std::nullopt;
    }
    return total;
}

// Whole seconds are written in s, anything else in ms; 0 becomes "T#0s".
std::string TimeLiteral(long long milliseconds) {
    if (milliseconds % 1000 == 0)
        return "T#" + std::to_string(milliseconds / 1000) + "s";
    return "T#" + std::to_string(milliseconds) + "ms";
}

// A timer or counter is read through its instance's Q output, so it is told apart before the
// location table is asked.
std::optional<std::string> IecBitOperand(const std::string& device) {
    if ((IsTimerDevice(device) || IsCounterDevice(device)))
        return device + ".Q";
    return Location(device, true);
}

std::optional<std::string> IecWordOperand(const std::string& operand) {
    if (!operand.empty() && operand[0] == 'K') {
        const bool negative = operand.size() > 1 && operand[1] == '-';
        // The sign is taken out before the digits are read: K-3 is parsed as K3 and negated, while
        // "K-" alone gives no value.
        const std::optional<int> magnitude = NumberOf(negative ? "K" + operand.substr(2) : operand);
        if (!magnitude)
            return std::nullopt;
        return std::to_string(negative ? -*magnitude : *magnitude);
    }
    return Location(operand, false);
}

// Tests that a number is there, not its value, so T000 counts as a timer.
bool IsTimerDevice(const std::string& device) {
    return !device.empty() && device[0] == 'T' && NumberOf(device);
}

bool IsCounterDevice(const std::string& device) {
    return !device.empty() && device[0] == 'C' && NumberOf(device);
}

std::string IecIdentifier(const std::string& text) {
    std::string name;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // Bytes from 128 up are replaced whatever the locale says, so a UTF-8 letter of two bytes
        // becomes two underscores.
        name += byte < 128 && std::isalnum(byte) ? ch : '_';
    }
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        name.insert(0, "P");
    return name;
}

}  // namespace vornlet
