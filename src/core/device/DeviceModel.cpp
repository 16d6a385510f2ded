// Device letters, ranges and operand roles.
#include "core/device/DeviceModel.h"

#include <array>
#include <charconv>

namespace vornlet {

namespace {

// The table of these pairs is read both ways: DeviceLetter searches it by type and ParseOperand by
// letter, so a numbered device added there is known to both.
struct Letter {
    char letter;
    DeviceType type;
};

// Numbered devices, in the order of the device image.
constexpr std::array<Letter, 7> kNumbered = {{
    {'X', DeviceType::X},
    {'Y', DeviceType::Y},
    {'M', DeviceType::M},
    {'S', DeviceType::S},
    {'T', DeviceType::T},
    {'C', DeviceType::C},
    {'D', DeviceType::D},
}};

// Empty text counts as no digits, which is how Constant refuses a bare "K" or "K-".
bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            return false;
    }
    return true;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The caller has checked the leading K. The minus sign is left out of the digit test but kept for
// from_chars: "K-5" tests "5" and converts "-5". A plus sign fails the digit test.
OperandParse Constant(std::string_view text) {
    std::string_view digits = text.substr(1);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (!AllDigits(negative ? digits.substr(1) : digits))
        return {std::nullopt, Quoted(text) + " is not a device"};
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A digit string too long for long long sets error and leaves value at 0, which would pass the
    // range test, so the error has to be looked at as well.
    if (error != std::errc() || value < kConstantMin || value > kConstantMax)
        return {std::nullopt, Quoted(text) + " is out of range (K-32768 to K32767)"};
    return {Operand{DeviceType::K, static_cast<int>(value)}, {}};
}

}  // namespace

// K and N are not in the table, and the last line tells them apart; any type that is neither
// numbered nor K comes out as N.
char DeviceLetter(DeviceType type) {
    for (const auto& l : kNumbered) {
        if (l.type == type)
            return l.letter;
    }
    return type == DeviceType::K ? 'K' : 'N';
}

std::string OperandText(const Operand& operand) {
    const char letter = DeviceLetter(operand.type);
    if (operand.type == DeviceType::K || operand.type == DeviceType::N)
        return letter + std::to_string(operand.value);
    std::string digits = std::to_string(operand.value);
    // Pads to the three digits ParseOperand demands: 7 gives two zeros and "X007". The min keeps
    // the unsigned subtraction from wrapping when the number has more than three digits.
    return letter + std::string(3 - std::min<size_t>(3, digits.size()), '0') + digits;
}

// Gives either an operand or a reason to show, not both. Letters are matched in upper case only,
// so "x000" falls through to the last line.
OperandParse ParseOperand(std::string_view text) {
    if (text.empty())
        return {std::nullopt, "an operand is missing"};
    if (text[0] == 'K')
        return Constant(text);
    const std::string_view rest = text.substr(1);
    if (text[0] == 'N') {
        // Only a single digit is accepted, so "N8" is told it is out of range while "N10" is told
        // it is not a device.
        if (rest.size() == 1 && AllDigits(rest)) {
            const int n = rest[0] - '0';
            if (n < kNestingCount)
                return {Operand{DeviceType::N, n}, {}};
            return {std::nullopt, Quoted(text) + " is out of range (N0 to N7)"};
        }
        return {std::nullopt, Quoted(text) + " is not a device"};
    }
    for (const auto& l : kNumbered) {
        if (text[0] != l.letter)
            continue;
        if (rest.size() != 3 || !AllDigits(rest))
            return {std::nullopt,
                    Quoted(text) + " is not a device (three digits follow the letter)"};
        // The digits are decimal for every letter, X and Y included: "D255" gives 200 + 50 + 5 =
        // 255, and "X008" is input 8. Exactly three digits were required above, so the sum cannot
        // overflow.
        const int n = (rest[0] - '0') * 100 + (rest[1] - '0') * 10 + (rest[2] - '0');
        if (n >= kDeviceCount)
            return {std::nullopt, Quoted(text) + " is out of range (000 to 255)"};
        return {Operand{l.type, n}, {}};
    }
    return {std::nullopt, Quoted(text) + " is not a device"};
}

// The single rule on which device fits which role; RoleRefusal and DeviceRangeHint both ask it.
// Timers and counters fit several roles, since an instruction may use them as a contact, a word, a
// coil or a reset target. A role value outside the enumerators accepts nothing.
bool RoleAccepts(OperandRole role, DeviceType type) {
    using T = DeviceType;
    switch (role) {
        case OperandRole::Contact:
            return type == T::X || type == T::Y || type == T::M || type == T::S || type == T::T ||
                   type == T::C;
        case OperandRole::Word:
            return type == T::K || type == T::D || type == T::T || type == T::C;
        case OperandRole::Coil:
            return type == T::Y || type == T::M || type == T::S || type == T::T || type == T::C;
        case OperandRole::SetValue:
            return type == T::K || type == T::D;
        case OperandRole::Latch:
            return type == T::Y || type == T::M || type == T::S;
        case OperandRole::Reset:
            return type == T::Y || type == T::M || type == T::S || type == T::T || type == T::C ||
                   type == T::D;
        case OperandRole::Pulse:
            return type == T::Y || type == T::M;
        case OperandRole::Register:
            return type == T::D;
        case OperandRole::CompareBits:
            return type == T::M;
        case OperandRole::Nesting:
            return type == T::N;
    }
    return false;
}

// This only picks the wording of a refusal; RoleAccepts decides what is allowed. A new role that
// writes must be listed here, or the default makes its message say "read".
bool RoleWrites(OperandRole role) {
    switch (role) {
        case OperandRole::Coil:
        case OperandRole::Latch:
        case OperandRole::Reset:
        case OperandRole::Pulse:
        case OperandRole::Register:
        case OperandRole::CompareBits:
            return true;
        default:
            return false;
    }
}

namespace {

std::string Verb(OperandRole role) {
    if (RoleWrites(role))
        return "write";
    if (role == OperandRole::SetValue)
        return "take as a set value";
    if (role == OperandRole::Nesting)
        return "take as a nesting number";
    return "read";
}

}  // namespace

// A refused coil on X000 for a user called OUT reads "OUT cannot write X000 (an input)". The added
// words apply only to writing roles, none of which accepts X or K.
std::string RoleRefusal(std::string_view user, OperandRole role, const Operand& operand) {
    if (RoleAccepts(role, operand.type))
        return {};
    std::string reason = std::string(user) + " cannot " + Verb(role) + " " + OperandText(operand);
    if (RoleWrites(role) && operand.type == DeviceType::X)
        reason += " (an input)";
    else if (RoleWrites(role) && operand.type == DeviceType::K)
        reason += " (a constant)";
    return reason;
}

// Text that does not parse gives the parser's own reason, since without an operand there is no
// role to judge.
std::string OperandRefusal(std::string_view user, OperandRole role, std::string_view text) {
    const OperandParse parsed = ParseOperand(text);
    return parsed.operand ? RoleRefusal(user, role, *parsed.operand) : parsed.reason;
}

std::string DeviceRangeHint(char letter) {
    // "000" is in range for each numbered letter, so parsing it tests the letter alone: 'X' gives
    // "X000-255". 'D' parses but is no contact, 'K' becomes the constant 0, and "N000" does not
    // parse, so these three give empty text.
    const auto parsed = ParseOperand(std::string(1, letter) + "000");
    if (!parsed.operand || !RoleAccepts(OperandRole::Contact, parsed.operand->type))
        return {};
    return std::string(1, letter) + "000-" + std::to_string(kDeviceCount - 1);
}

}  // namespace vornlet
