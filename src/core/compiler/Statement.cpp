// Compiled statements: read from the compiler's instruction lines, printed for every reader.
#include "core/compiler/Statement.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace vornlet {

namespace {

// Decimal digits of a constant's magnitude.
size_t PlainDigits(int value) {
    // Negated as unsigned because the lowest int has no positive counterpart: -2147483648 gives
    // 2147483648 here, where negating the int would overflow.
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // Zero has one digit, so the count starts at 1.
    size_t digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

// How word, which reads as the constant operand, was written: 0 when it is plain decimal.
uint32_t SpellingOf(std::string_view word, const Operand& operand) {
    if (operand.type != DeviceType::K)
        return 0;
    const bool minus = word.size() > 1 && word[1] == '-';
    const size_t digits = word.size() - 1 - (minus ? 1 : 0);
    // The value cannot hold leading zeros or the minus of a zero, so these are what must be kept.
    // "K-5" has one digit, as its value does, and gives 0; "K007" has three against one and gives
    // 6; "K-0" has the right digit count but a minus on zero, and gives 3.
    if (digits == PlainDigits(operand.value) && (operand.value != 0 || !minus))
        return 0;
    return static_cast<uint32_t>(digits) * 2 + (minus ? 1 : 0);
}

// Pads with zeros on the left up to width and never cuts: 7 at width 3 gives "007", 1234 at width
// 3 stays "1234". The buffer holds any 32-bit unsigned value, which has at most ten digits.
void AppendDecimal(std::string& out, unsigned value, size_t width) {
    char digits[16];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    const auto count = static_cast<size_t>(written.ptr - digits);
    if (width > count)
        out.append(width - count, '0');
    out.append(digits, count);
}

}  // namespace

bool operator==(const CompiledStatement& a, const CompiledStatement& b) {
    // The source counts too, so the same instruction written by two cells compares unequal.
    // Operand slots past count are not compared, since ReadStatementLine leaves there whatever the
    // statement held before.
    if (a.op != b.op || a.comparison != b.comparison || a.count != b.count || a.source != b.source)
        return false;
    for (size_t k = 0; k < a.count; ++k) {
        if (a.operands[k] != b.operands[k] || a.spelled[k] != b.spelled[k])
            return false;
    }
    return true;
}

CompiledStatement BareStatement(Op op, SourceCell source) {
    CompiledStatement statement;
    statement.op = op;
    statement.source = source;
    return statement;
}

namespace {

// Up to five words of line, as StatementWords cuts them; the number found, six when
// there are more.
size_t CutWords(std::string_view line, std::array<std::string_view, 5>& words) {
    size_t found = 0;
    ForEachStatementWord(line, [&found, &words](std::string_view word) {
        if (found == words.size()) {
            ++found;
            // This has to end the walk: once found is six the test above no longer matches, and a
            // seventh word would be stored past the end of words.
            return false;
        }
        words[found++] = word;
        return true;
    });
    return found;
}

// The numbered device each letter names (DeviceLetter), -1 for the others.
const std::array<int8_t, 256>& NumberedLetters() {
    static const auto letters = [] {
        std::array<int8_t, 256> types{};
        types.fill(-1);
        // K and N are not entered, so a constant such as "K100" falls through to the parser in
        // OperandOf even though it has the shape of a device.
        for (const DeviceType type : {DeviceType::X, DeviceType::Y, DeviceType::M, DeviceType::S,
                                      DeviceType::T, DeviceType::C, DeviceType::D})
            types[static_cast<unsigned char>(DeviceLetter(type))] = static_cast<int8_t>(type);
        return types;
    }();
    return letters;
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The operand word names: a numbered device read at once, as most are, every other word by
// the device model's parser.
std::optional<Operand> OperandOf(std::string_view word) {
    // "T012" is read here as T with number 12. An unlisted letter, a number not below kDeviceCount
    // or any other length goes on to the parser, which alone decides whether a word is refused.
    if (word.size() == 4 && IsDigit(word[1]) && IsDigit(word[2]) && IsDigit(word[3])) {
        const int8_t type = NumberedLetters()[static_cast<unsigned char>(word[0])];
        const int n = (word[1] - '0') * 100 + (word[2] - '0') * 10 + (word[3] - '0');
        if (type >= 0 && n < kDeviceCount)
            return Operand{static_cast<DeviceType>(type), n};
    }
    return ParseOperand(word).operand;
}

}  // namespace

bool ReadStatementLine(std::string_view line, CompiledStatement& statement) {
    std::array<std::string_view, 5> words;
    const size_t count = CutWords(line, words);
    if (count == 0 || count > words.size())
        return false;
    const InstructionRecord* record = FindInstruction(words[0]);
    const size_t operands = count - 1;
    // The optional operands are added on the left because the counts are unsigned and a
    // subtraction could wrap. An instruction of three operands, one of them optional, takes two or
    // three: 1 + 1 < 3 is refused, 2 + 1 is not.
    if (record == nullptr || operands + record->optionalOperands < record->operands ||
        operands > record->operands)
        return false;
    statement.op = record->op;
    statement.comparison = record->comparison;
    statement.count = static_cast<uint8_t>(operands);
    for (size_t k = 0; k < operands; ++k) {
        const std::optional<Operand> operand = OperandOf(words[k + 1]);
        if (!operand)
            return false;
        statement.operands[k] = *operand;
        // Written even when it is 0, so that a statement used for line after line does not keep
        // the spelling of an earlier constant.
        statement.spelled[k] = SpellingOf(words[k + 1], *operand);
    }
    return true;
}

std::string_view StatementMnemonic(const CompiledStatement& statement) {
    return MnemonicOf(statement.op, statement.comparison);
}

void AppendStatementOperand(std::string& out, const CompiledStatement& statement, size_t k) {
    if (k >= statement.count)
        return;
    const Operand& operand = statement.operands[k];
    out += DeviceLetter(operand.type);
    const unsigned magnitude = operand.value < 0 ? 0u - static_cast<unsigned>(operand.value)
                                                 : static_cast<unsigned>(operand.value);
    // Undoes SpellingOf: the low bit is the minus and the rest is the width. 6 prints 7 as "007",
    // and 3 prints 0 as "-0", a sign that can only come from the spelling because the value has
    // none.
    if (const uint32_t spelled = statement.spelled[k]; spelled != 0) {
        if (spelled % 2 == 1)
            out += '-';
        AppendDecimal(out, magnitude, spelled / 2);
        return;
    }
    if (operand.type == DeviceType::K || operand.type == DeviceType::N) {
        if (operand.value < 0)
            out += '-';
        AppendDecimal(out, magnitude, 1);
        return;
    }
    // Devices are padded to at least three digits, so X with number 5 prints as "X005", while the
    // constants above get no padding.
    AppendDecimal(out, magnitude, 3);
}

std::string StatementOperand(const CompiledStatement& statement, size_t k) {
    std::string text;
    AppendStatementOperand(text, statement, k);
    return text;
}

void AppendStatementText(std::string& out, const CompiledStatement& statement) {
    out += StatementMnemonic(statement);
    for (size_t k = 0; k < statement.count; ++k) {
        out += ' ';
        AppendStatementOperand(out, statement, k);
    }
}

std::string StatementText(const CompiledStatement& statement) {
    std::string text;
    AppendStatementText(text, statement);
    return text;
}

StatementList::StatementList(std::initializer_list<CompiledStatement> statements) {
    Append(std::span(statements.begin(), statements.size()));
}

// Every change to the list must go through here. When another list shares the store, this one
// first takes its own copy, so adding to one of two copies leaves the other's statements as they
// were. Pointers taken from begin() before a change must not be used after it.
std::vector<CompiledStatement>& StatementList::Own() {
    if (!items_)
        items_ = std::make_shared<std::vector<CompiledStatement>>();
    else if (items_.use_count() > 1)
        items_ = std::make_shared<std::vector<CompiledStatement>>(*items_);
    return *items_;
}

void StatementList::Append(std::span<const CompiledStatement> statements) {
    std::vector<CompiledStatement>& items = Own();
    // The statements must not lie in this list's own store, because a vector cannot insert a range
    // of its own elements.
    items.insert(items.end(), statements.begin(), statements.end());
}

std::vector<CompiledStatement> StatementList::Append(std::vector<CompiledStatement>&& statements) {
    // The store is taken over only when there is nothing to keep: no store yet, or an empty one
    // that no other list shares. Otherwise the statements are copied behind the existing ones.
    if (!items_ || (items_->empty() && items_.use_count() == 1)) {
        items_ = std::make_shared<std::vector<CompiledStatement>>(std::move(statements));
        return {};
    }
    Append(std::span<const CompiledStatement>(statements));
    // Clearing keeps the capacity, so the caller can fill the returned vector again without a new
    // allocation.
    statements.clear();
    return std::move(statements);
}

// Compares the statements, not the stores, so a list without a store equals one whose store is
// empty. Passing both ends makes lists of different lengths unequal.
bool StatementList::operator==(const StatementList& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

}  // namespace vornlet
