// The device table of the instruction list.
#include "exchange/IecDevices.h"

#include <array>
#include <cctype>

namespace vornlet {

namespace {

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

std::optional<std::string> Location(const std::string& device, bool wantBit) {
    const std::optional<int> number = NumberOf(device);
    if (!number)
        return std::nullopt;
    for (const IecDevice& d : kDevices) {
        if (d.letter != device[0] || d.bit != wantBit)
            continue;
        if (!d.bit)
            return std::string(d.prefix) + std::to_string(*number);
        return std::string(d.prefix) + std::to_string(*number / 8) + "." +
               std::to_string(*number % 8);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> IecBitOperand(const std::string& device) {
    if ((IsTimerDevice(device) || IsCounterDevice(device)))
        return device + ".Q";
    return Location(device, true);
}

std::optional<std::string> IecWordOperand(const std::string& operand) {
    if (!operand.empty() && operand[0] == 'K') {
        const bool negative = operand.size() > 1 && operand[1] == '-';
        const std::optional<int> magnitude = NumberOf(negative ? "K" + operand.substr(2) : operand);
        if (!magnitude)
            return std::nullopt;
        return std::to_string(negative ? -*magnitude : *magnitude);
    }
    return Location(operand, false);
}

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
        name += byte < 128 && std::isalnum(byte) ? ch : '_';
    }
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        name.insert(0, "P");
    return name;
}

}  // namespace vornlet
